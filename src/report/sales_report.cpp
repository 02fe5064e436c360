#include "report/sales_report.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/invoice_sums.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "report/report_progress.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

namespace {

// Looks account numbers up by the views the reader gives.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using NumberIndex = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;

// The detail lines a reading holds for the accounts printed after the one it
// sends at once: at most this share of the archive, and at least MinHeld.
constexpr double HeldShareOfArchive = 0.4;
// About how many bytes of detail lines a byte of archive gives, for the size
// of the first reading's group (the later ones take the last one's).
constexpr double DetailBytesPerArchiveByte = 2.5;
constexpr std::size_t MinHeld = 4 * 1024 * 1024;
// Room for a section's end after its lines, so that appending it seldom
// moves them (more is only a copy more).
constexpr std::size_t SectionEndRoom = 256;
// A gathered section's room for its lines is its account's record bytes
// times the detail bytes a record byte gave in the first reading, and this
// much more, so that a section seldom outgrows it.
constexpr double LineRoomMargin = 1.1;

// What the report prints of one account's records. A gathered section's
// bytes are room for its head, written when it prints (the page break is
// known only then), then its detail lines: the head, the lines and the end
// go to the printer in one write, without a copy of the lines.
struct Section {
    std::string bytes;
    std::size_t headRoom = 0;
    int lineCount = 0;
    InvoiceSums sums;  // of all the account's records

    std::size_t lineBytes() const { return bytes.size() - headRoom; }
};

// Makes a gathered section's room: for the longest head of `account` in
// front, and after it for `lineBytes` of lines and the end.
void startSection(Section& section, const AccountRecord& account, std::size_t lineBytes) {
    section.headRoom = sectionHeadLimit(account);
    section.bytes.reserve(section.headRoom + lineBytes + SectionEndRoom);
    section.bytes.assign(section.headRoom, ' ');
}

// Sends a gathered section in one write (the printer port passes each
// write on as a system call of its own, which costs more than a copy of the
// head): its head written at the end of the room in front of its lines, its
// end appended after them and taken off again after the write. A number
// listed twice prints the same section again under the name of its second
// listing, whose head may outgrow the room: the room is widened first.
void printGathered(Section& section, const AccountRecord& account, TextFile& printer,
                   std::int16_t& printedLines) {
    std::string head;
    appendSectionHead(head, printedLines, account);
    if (head.size() > section.headRoom) {
        section.bytes.insert(0, head.size() - section.headRoom, ' ');
        section.headRoom = head.size();
    }
    const std::size_t from = section.headRoom - head.size();
    head.copy(section.bytes.data() + from, head.size());
    const std::size_t linesEnd = section.bytes.size();
    appendSectionEnd(section.bytes, printedLines, section.lineCount, section.sums);
    printer.writeText(std::string_view(section.bytes).substr(from));
    section.bytes.resize(linesEnd);
}

// Adds one item to its account's section: its sums, and its detail line to
// `lines`.
void addItem(Section& section, const std::string& invoiceNumber, const ArchiveItemText& item,
             std::string& lines) {
    section.sums.addItem(item.lineAmount.value, item.lineTax.value, item.shipping.value,
                         item.followedByEndMark);
    ++section.lineCount;
    appendDetailLine(lines, invoiceNumber, item);
}

// The items of a record of the account printed at once, its header line 2
// dropped: each item's detail line sent to the printer as soon as its
// numbers are read, so that a failure leaves every line before it printed.
void printItems(ArchiveReader& reader, std::int32_t invoiceNumber, Section& section, TextFile& printer) {
    const std::string number = formatInteger(invoiceNumber);
    ArchiveItemText item;
    std::string line;
    while (reader.nextItem(item)) {
        line.clear();
        addItem(section, number, item, line);
        printer.writeText(line);
    }
}

// The items of a record of a gathered account, laid out into its section;
// false where an item line is damaged (the account's own reading fails
// there).
bool gatherItems(ArchiveReader& reader, std::int32_t invoiceNumber, Section& section) {
    const std::string number = formatInteger(invoiceNumber);
    ArchiveItemText item;
    for (;;) {
        switch (reader.readNextItem(item)) {
            case ArchiveReader::ItemRead::Item:
                addItem(section, number, item, section.bytes);
                break;
            case ArchiveReader::ItemRead::NoMore:
                return true;
            case ArchiveReader::ItemRead::Damaged:
                return false;
        }
    }
}

// The report, read account by account in the order of "dbase.yyy": one
// reading of the archive prints the first account not yet printed as it
// reads it (so that its failure ends the report where that account's own
// reading fails, after the lines before it), and gathers for the accounts
// after it as many sections as the held share allows, each exactly as its
// own reading would read it; they print after it. The next reading starts at
// the first account not printed. An account whose reading fails in a reading
// that does not print it at once is printed at once by the next, which
// meets the same failure where it stands.
class ReportReading {
public:
    ReportReading(DataFiles& files, DataFiles& own, const std::vector<AccountRecord>& accounts,
                  WorkProgress* progress)
        : files_(files), own_(own), accounts_(accounts), progress_(progress) {
        for (std::size_t index = 0; index < accounts_.size(); ++index)
            firstPlace_.try_emplace(accounts_[index].accountNumber, index);
    }

    SalesReportSummary print() {
        SalesReportSummary summary;
        std::size_t first = 0;
        std::size_t groupSize = accounts_.size();
        while (first < accounts_.size()) {
            if (!goOnWithSection(progress_, first + 1, accounts_.size())) {
                summary.stopped = true;
                break;
            }
            const std::size_t end = readFrom(first, std::min(accounts_.size(), first + groupSize), summary);
            if (summary.stopped) break;
            // A little more than the last group: the groups' sections weigh
            // about alike.
            groupSize = oneByOne_ ? 1 : (end - first) + (end - first) / 8 + 1;
            first = end;
        }
        own_.archive.close();
        return summary;
    }

private:
    // One reading: account `first` printed at once, the sections of those up
    // to `end` gathered and printed after it. Gives where the next reading
    // starts.
    std::size_t readFrom(std::size_t first, std::size_t end, SalesReportSummary& summary) {
        TextFile& printer = files_.printer;
        // A missing archive fails before the first heading.
        ArchiveReader reader(own_.archive);
        const double archiveBytes = static_cast<double>(own_.archive.fileSize());
        heldLimit_ = std::max(MinHeld, static_cast<std::size_t>(archiveBytes * HeldShareOfArchive));
        if (first == 0 && archiveBytes > 0) {
            const double share = static_cast<double>(heldLimit_) / (archiveBytes * DetailBytesPerArchiveByte);
            if (share < 1)
                end = std::min(
                    end, first + 1 + static_cast<std::size_t>(share * static_cast<double>(accounts_.size())));
        }
        std::string head;
        appendSectionHead(head, files_.printedLines, accounts_[first]);
        printer.writeText(head);

        // The accounts gathered: first + 1 up to `end`, a number listed
        // twice gathered once, at its first place (first's own number, sent
        // at once and not kept, ends the group where it comes again).
        NumberIndex indexOf;
        indexOf.emplace(accounts_[first].accountNumber, first);
        for (std::size_t index = first + 1; index < end; ++index) {
            if (accounts_[index].accountNumber == accounts_[first].accountNumber) {
                end = index;
                break;
            }
            indexOf.try_emplace(accounts_[index].accountNumber, index);
        }
        std::vector<Section> sections(end - first);
        const Section& sent = sections[0];
        readRecords(reader, first, end, indexOf, sections, summary);
        if (first == 0) learnLineRoom(sections, first, end, indexOf);
        head.clear();
        appendSectionEnd(head, files_.printedLines, sent.lineCount, sent.sums);
        printer.writeText(head);
        for (std::size_t index = first + 1; index < end; ++index) {
            if (!goOnWithSection(progress_, index + 1, accounts_.size())) {
                summary.stopped = true;
                return end;
            }
            printGathered(sections[placeOf(indexOf, index) - first], accounts_[index], printer,
                          files_.printedLines);
        }
        return end;
    }

    // The records of one reading (see readFrom); `end` shrinks as sections
    // are given up.
    void readRecords(ArchiveReader& reader, std::size_t first, std::size_t& end, const NumberIndex& indexOf,
                     std::vector<Section>& sections, SalesReportSummary& summary) {
        TextFile& printer = files_.printer;
        const bool counting = first == 0;
        const std::size_t heldLimit = heldLimit_;
        // The gathered sections' rooms, made before the first record: those
        // that do not fit are given up before any of their lines are read.
        std::size_t held = 0;
        for (std::size_t index = first + 1; index < end; ++index) {
            if (placeOf(indexOf, index) != index) continue;  // listed before: gathered there
            Section& section = sections[index - first];
            startSection(section, accounts_[index], lineRoom(index));
            held += section.bytes.capacity();
        }
        while (held > heldLimit && end > first + 1) end = dropFrom(sections, first, end - 1, end, held);
        // A later reading goes from one record it needs to the next by the
        // places the first reading met, while every record it reads ends
        // where the first reading's passing over it did (see below).
        bool byPlaces = !counting && placesHold_;
        std::vector<std::size_t> groupIndex;
        if (byPlaces) {
            groupIndex.assign(accounts_.size(), NotInGroup);
            for (std::size_t index = end; index-- > first;)
                groupIndex[firstPlace_.find(accounts_[index].accountNumber)->second] = index;
        }
        std::size_t nextPlace = 0;
        ArchiveHeaderLine line;
        for (;;) {
            std::size_t index = NotInGroup;
            if (byPlaces) {
                while (nextPlace < places_.size() && (places_[nextPlace].account == NotInGroup ||
                                                      groupIndex[places_[nextPlace].account] >= end))
                    ++nextPlace;
                if (nextPlace == places_.size()) break;
                const std::size_t start = places_[nextPlace].start;
                index = groupIndex[places_[nextPlace].account];
                ++nextPlace;
                if (!reader.nextRecordAt(start, line)) break;
            } else {
                if (!reader.nextRecord(line)) break;
                const auto found = indexOf.find(line.accountNumber);
                const auto listed = firstPlace_.find(line.accountNumber);
                if (counting) {
                    places_.push_back(
                        {reader.recordStart(), listed == firstPlace_.end() ? NotInGroup : listed->second});
                }
                if (found == indexOf.end() || found->second >= end) {
                    if (counting && listed == firstPlace_.end()) ++summary.unlistedRecords;
                    continue;
                }
                index = found->second;
            }
            reader.passOverHeaderLineTwo();
            const std::size_t itemsStart = reader.position();
            Section& section = sections[index - first];
            if (index == first) {
                printItems(reader, line.invoiceNumber, section, printer);
            } else {
                const std::size_t before = section.bytes.capacity();
                if (!gatherItems(reader, line.invoiceNumber, section)) {
                    // This account's own reading fails here: the next reading
                    // prints it at once and meets the failure again. From the
                    // failure on, the records are found line by line.
                    end = dropFrom(sections, first, index, end, held);
                    if (counting) placesHold_ = false;
                    byPlaces = false;
                }
                if (index < end) held += section.bytes.capacity() - before;
                while (held > heldLimit && end > first + 1)
                    end = dropFrom(sections, first, end - 1, end, held);
            }
            if (reader.passesOverARecordStart(itemsStart, reader.position())) {
                // The record holds a line that the other accounts' readings
                // take for a header line 1 or the end of the file: from here
                // on every account is read alone, and this reading goes on as
                // the first account's own, which passed over the record line
                // by line.
                oneByOne_ = true;
                if (counting) placesHold_ = false;
                byPlaces = false;
                end = dropFrom(sections, first, first + 1, end, held);
                if (index != first) reader.passOverRecord();
            }
        }
    }

    // Gives up the sections from `from` to `end`: they are read again by a
    // later reading. The new end.
    static std::size_t dropFrom(std::vector<Section>& sections, std::size_t first, std::size_t from,
                                std::size_t end, std::size_t& held) {
        for (std::size_t index = from; index < end; ++index) {
            Section& section = sections[index - first];
            held -= std::min(held, section.bytes.capacity());
            section = Section();
        }
        return std::min(from, end);
    }

    // The place in this reading's group of the section that account `index`
    // prints: that of its number's first place in the group.
    std::size_t placeOf(const NumberIndex& indexOf, std::size_t index) const {
        return indexOf.find(accounts_[index].accountNumber)->second;
    }

    // The room a section of account `index` makes for its lines: none until
    // the first reading has told what its records give.
    std::size_t lineRoom(std::size_t index) const {
        if (recordBytes_.empty()) return 0;
        return static_cast<std::size_t>(static_cast<double>(recordBytesOf(index)) * lineBytesPerRecordByte_);
    }

    std::size_t recordBytesOf(std::size_t index) const {
        return recordBytes_[firstPlace_.find(accounts_[index].accountNumber)->second];
    }

    // After the first reading, while its places hold: the bytes of each
    // listed account's records, and the detail bytes a byte of them gave in
    // the sections it gathered (all of their accounts' records).
    void learnLineRoom(const std::vector<Section>& sections, std::size_t first, std::size_t end,
                       const NumberIndex& indexOf) {
        if (!placesHold_) return;
        recordBytes_.assign(accounts_.size(), 0);
        const std::size_t archiveEnd = own_.archive.fileSize();
        for (std::size_t place = 0; place < places_.size(); ++place) {
            const std::size_t next = place + 1 < places_.size() ? places_[place + 1].start : archiveEnd;
            if (places_[place].account != NotInGroup)
                recordBytes_[places_[place].account] += next - places_[place].start;
        }
        double lineBytes = 0;
        double recordBytes = 0;
        for (std::size_t index = first + 1; index < end; ++index) {
            if (placeOf(indexOf, index) != index) continue;
            lineBytes += static_cast<double>(sections[index - first].lineBytes());
            recordBytes += static_cast<double>(recordBytesOf(index));
        }
        lineBytesPerRecordByte_ = recordBytes > 0 ? lineBytes / recordBytes * LineRoomMargin : 0;
    }

    DataFiles& files_;
    DataFiles& own_;
    const std::vector<AccountRecord>& accounts_;
    WorkProgress* progress_;
    // Each listed number's first place in the list.
    NumberIndex firstPlace_;
    bool oneByOne_ = false;
    // Where the first reading met each record, and the first place of its
    // account (NotInGroup: not listed). A record read for its items ends
    // where passing over it as lines ends, unless it passes over a record
    // start or fails: so while neither happened in the first reading, every
    // reading meets the records at these places, passing over the same
    // lines in between (their header lines 1 were read without failing).
    struct RecordPlace {
        std::size_t start;
        std::size_t account;
    };
    static constexpr std::size_t NotInGroup = static_cast<std::size_t>(-1);
    std::vector<RecordPlace> places_;
    bool placesHold_ = true;
    // The bytes of detail lines a reading may hold.
    std::size_t heldLimit_ = MinHeld;
    // Learnt by the first reading (see learnLineRoom); empty before.
    std::vector<std::size_t> recordBytes_;
    double lineBytesPerRecordByte_ = 0;
};

}  // namespace

SalesReportSummary printSalesReport(DataFiles& files, WorkProgress* progress) {
    DataFiles own(files.fileSystem, files.printerPort, files.clock);
    own.setPieceSize(files.archive.pieceSize());
    TextFile& printer = files.printer;
    files.printedLines = 0;

    const CompanyLines company = readCompanyLines(own);
    printReportTitle(printer, files.printedLines, company.name);

    std::vector<AccountRecord> accounts = readAccounts(own);
    // The body of the report runs at least once, also for an empty file.
    if (accounts.empty()) accounts.emplace_back();

    ReportReading reading(files, own, accounts, progress);
    const SalesReportSummary summary = reading.print();
    printReportEnd(printer);

    own.archive.setAttributes(attribute::Archive);
    return summary;
}

}  // namespace invoicedesk
