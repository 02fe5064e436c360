#include "data/account_file.h"

#include "data/field_reading.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/master_rewrite.h"

namespace invoicedesk {

namespace {

bool endsWithLineEnd(std::string_view content) {
    if (content.empty()) return false;
    const auto last = static_cast<unsigned char>(content.back());
    if (last == CarriageReturn) return true;
    return last == LineFeed && content.size() >= 2 &&
           static_cast<unsigned char>(content[content.size() - 2]) == CarriageReturn;
}

// An empty line where an account number is expected, followed by another
// number line (one without FieldEnd), is what an add after a rewrite leaves
// in books whose rewrite ended the file on a line end of its own: it is no
// account and is passed over.
bool isStrayEmptyLine(const std::string& line, TextFile& file) {
    return line.empty() && !file.atEnd() && !peekLineHasFieldEnd(file);
}

// The number line of the next account, stray empty lines passed over.
std::string readNumberLine(TextFile& file) {
    std::string number = readLine(file);
    while (isStrayEmptyLine(number, file)) number = readLine(file);
    return number;
}

}  // namespace

std::string encodeAccountRecord(const AccountRecord& account) {
    std::string out = account.accountNumber;
    out += static_cast<char>(CarriageReturn);
    out += static_cast<char>(LineFeed);
    for (const std::string* field :
         {&account.accountName, &account.accountPoBox, &account.accountAddress, &account.accountCity}) {
        appendField(out, *field);
    }
    return out;
}

void appendAccount(DataFiles& files, const AccountRecord& account) {
    TextFile& file = files.master;
    file.openRead(AccountsFileName);
    // The first account starts at the first byte; a later one needs the line
    // end before it unless the file already ends with one (after a rewrite).
    // The append goes before a byte 26, so only what comes before it counts.
    std::string_view visible = file.unread();
    visible = visible.substr(0, visible.find(static_cast<char>(EndOfFileByte)));
    const bool needsLineEnd = !visible.empty() && !endsWithLineEnd(visible);
    file.close();

    file.openAppend(AccountsFileName);
    if (needsLineEnd) file.writeLineEnd();
    file.writeText(encodeAccountRecord(account));
    file.close();
}

std::optional<AccountRecord> findAccount(DataFiles& files, std::string_view accountNumber) {
    if (accountNumber.empty()) return std::nullopt;
    TextFile& file = files.master;
    file.openRead(AccountsFileName);
    while (!file.atEnd()) {
        if (readLine(file) != accountNumber) continue;
        AccountRecord account;
        account.accountNumber = std::string(accountNumber);
        account.accountName = copyFieldWithEnd(file);
        account.accountPoBox = copyFieldWithEnd(file);
        account.accountAddress = copyFieldWithEnd(file);
        account.accountCity = copyFieldWithEnd(file);
        file.close();
        return account;
    }
    file.close();
    return std::nullopt;
}

std::vector<AccountRecord> readAccounts(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(AccountsFileName);
    std::vector<AccountRecord> accounts;
    do {
        AccountRecord account;
        account.accountNumber = readNumberLine(file);
        account.accountName = readField(file);
        account.accountPoBox = readField(file);
        account.accountAddress = readField(file);
        account.accountCity = readField(file);
        file.skipLine();
        accounts.push_back(std::move(account));
    } while (!file.atEnd());
    file.close();
    return accounts;
}

std::vector<std::string> listAccountNumbers(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(AccountsFileName);
    std::vector<std::string> numbers;
    do {
        numbers.push_back(readNumberLine(file));
        readLine(file);  // the data line
    } while (!file.atEnd());
    file.close();
    return numbers;
}

void deleteAccount(DataFiles& files, std::string_view key) {
    TextFile& file = files.master;
    file.openRead(AccountsFileName);
    std::string kept;
    while (!file.atEnd()) {
        const std::string line = readLine(file);
        // Tested before the key, so that deleting an account with an empty
        // number never takes a stray empty line and the next number line.
        if (isStrayEmptyLine(line, file)) continue;
        if (line == key) {
            readLine(file);  // the account's data line goes with it
            continue;
        }
        kept += line;
        kept += static_cast<char>(CarriageReturn);
        kept += static_cast<char>(LineFeed);
    }
    file.close();
    replaceThroughStaging(files, AccountsFileName, kept);
}

}  // namespace invoicedesk
