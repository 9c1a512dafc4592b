/*
 * Turns ids into store sub-key names and back: encode escapes each byte outside the plain set as
 * "%XX", and decode and isEncodedSubKeyName share walk, which checks an encoded name and, for
 * decode, rebuilds the bytes. isSafeStoreName is a separate check for whole store path names.
 */
#include "engine/PersistKeyName.h"

namespace {

bool isPlain(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string escape(unsigned char c)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // The high and low halves of the byte become two capital hex digits: 'A' (0x41) becomes "%41".
    return std::string{'%', kDigits[c >> 4], kDigits[c & 15]};
}

// Walks an encoded name; colons pass when allowed. The decoded bytes go to
// out when it is not null.
bool walk(const std::string& name, bool allowColon, std::string* out)
{
    // The same reserved names are refused on the encoded side, so "." never decodes.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (isPlain(c) || (allowColon && c == ':')) {
            if (out)
                out->push_back(static_cast<char>(c));
            continue;
        }
        // A '%' needs two characters after it: a name ending in "%4" fails.
        if (c != '%' || i + 2 >= name.size())
            return false;
        const int high = hexValue(name[i + 1]);
        const int low = hexValue(name[i + 2]);
        // Lower-case hex digits fail, since escape writes only capitals.
        if (high < 0 || low < 0)
            return false;
        if (out)
            out->push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

} // namespace

std::string PersistKeyName::encode(const std::string& id)
{
    std::string out;
    // "." and ".." contain only plain bytes, so they are escaped here: "." becomes "%2E".
    if (id == "." || id == "..") {
        for (char c : id)
            out += escape(static_cast<unsigned char>(c));
        return out;
    }
    for (char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlain(byte))
            out.push_back(c);
        else
            out += escape(byte);
    }
    return out;
}

bool PersistKeyName::decode(const std::string& name, std::string& id)
{
    std::string decoded;
    if (!walk(name, false, &decoded))
        return false;
    // id changes only on success and keeps its old value when decoding fails.
    id = decoded;
    return true;
}

bool PersistKeyName::isEncodedSubKeyName(const std::string& name)
{
    return walk(name, true, nullptr);
}

bool PersistKeyName::isSafeStoreName(const std::string& name)
{
    // At most 64 characters, with a leading '.' or space refused.
    if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == ' ')
        return false;
    for (char c : name) {
        // Unlike sub-key names, both cases of ASCII letters pass here, and so do spaces.
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != ' ' && c != '-' && c != '_' && c != '.')
            return false;
    }
    return true;
}
