/*
 * Parses XML from a Reader one character at a time with a state machine, reporting to a DocHandler
 * through startDocument, characters, startElement, endElement and endDocument. States that can be
 * entered from several places push the state to return to and pop it when done. One text buffer is
 * shared by all states, and element depth decides when the root is closed. Errors throw
 * engine::Exception, to which run adds the line and column.
 */
#include "engine/XmlReader.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/RefPtr.h"

#include <cstdlib>
#include <exception>
#include <vector>

namespace engine {

namespace {

enum class State {
    Prolog,
    Text,
    Entity,
    TagOpen,
    StartTagName,
    EndTagName,
    InTag,
    AttributeName,
    AfterAttributeName,
    BeforeValue,
    QuotedValue,
    EmptyTagEnd,
    Comment,
    Declaration,
    CData,
    Finished,
};

// The C locale's whitespace.
inline bool isXmlSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True when s ends with a then b. Used to spot "--" before a comment's '>' and "]]" before the '>'
// that ends CDATA.
inline bool endsWith2(const std::string& s, char a, char b)
{
    const std::size_t n = s.size();
    return n >= 2 && s[n - 2] == a && s[n - 1] == b;
}

class XmlParser {
public:
    XmlParser(DocHandler* handler, Reader* reader) : handler_(handler), reader_(reader) {}

    bool run();

private:
    [[noreturn]] void fail(const std::string& message);
    void push(State s) { stack_.push_back(s); }
    State pop()
    {
        // An empty stack yields Prolog, which is where a declaration seen before any element
        // returns to.
        if (stack_.empty())
            return State::Prolog;
        const State s = stack_.back();
        stack_.pop_back();
        return s;
    }
    void decodeEntity();
    // Returns true when the document is complete.
    bool handle(char c);

    DocHandler* handler_;
    Reader* reader_;
    State state_ = State::Prolog;
    std::vector<State> stack_;
    // Collects, in turn, character data, tag and attribute names, values, and comment and CDATA
    // bodies. Each state clears it when it hands the content on.
    std::string text_;
    std::string tagName_;
    std::string attributeName_;
    std::string entity_;
    char quote_ = '"';
    // One counted attribute set, reused for every tag and cleared after each startElement.
    RefPtr<Params> attributes_ = new Params;
    int depth_ = 0;
    int line_ = 1;
    int column_ = 0;
    bool afterCarriageReturn_ = false;
};

void XmlParser::fail(const std::string& message)
{
    // The exception carries only the message; run appends the location.
    if (Engine* engine = getEngine())
        engine->debugPrint("%s near line %d, column %d\n", message.c_str(), line_, column_);
    throw Exception(message);
}

void XmlParser::decodeEntity()
{
    // Decoded text goes to text_ in whichever state is popped back to, Text or QuotedValue.
    // Numeric references are decimal only, so "#65" and "#321" (321 & 0xFF = 65) both give 'A'.
    const std::string name = entity_;
    entity_.clear();
    if (name == "lt")
        text_ += '<';
    else if (name == "gt")
        text_ += '>';
    else if (name == "amp")
        text_ += '&';
    else if (name == "quot")
        text_ += '"';
    else if (name == "apos")
        text_ += '\'';
    else if (!name.empty() && name[0] == '#')
        // As atoi reads it (non-digits give 0), cut to 8 bits.
        text_ += static_cast<char>(static_cast<int>(std::strtol(name.c_str() + 1, nullptr, 10)) & 0xFF);
    else
        fail("Unknown entity: &" + name + ";");
}

bool XmlParser::handle(char c)
{
    const int byte = static_cast<unsigned char>(c);
    switch (state_) {
    // Any character after the root has closed ends the document without being parsed.
    case State::Finished:
        handler_->endDocument();
        return true;

    // Everything before the first '<' is skipped. Text is pushed as the state to return to once
    // the tag is done.
    case State::Prolog:
        if (c == '<') {
            push(State::Text);
            state_ = State::TagOpen;
        }
        break;

    case State::Text:
        if (c == '<') {
            push(State::Text);
            state_ = State::TagOpen;
            // Pending text is delivered before the tag, so the handler sees text and elements in
            // document order.
            if (!text_.empty()) {
                handler_->characters(text_);
                text_.clear();
            }
        } else if (c == '&') {
            push(State::Text);
            entity_.clear();
            state_ = State::Entity;
        } else {
            text_ += c;
        }
        break;

    case State::Entity:
        if (c == ';') {
            state_ = pop();
            decodeEntity();
        } else {
            entity_ += c;
        }
        break;

    case State::TagOpen: {
        // Removes the pushed return state. Only '?' leaves it off, so a processing instruction
        // returns to whatever lies below it on the stack.
        const State below = pop();
        if (c == '/') {
            push(below);
            state_ = State::EndTagName;
        } else if (c == '?') {
            state_ = State::Declaration;
        } else {
            push(below);
            tagName_.clear();
            attributes_->clear();
            state_ = State::StartTagName;
            // The name's first character starts text_; tagName_ is taken from text_ at the first
            // blank, '>' or '/'.
            text_ += c;
        }
        break;
    }

    case State::StartTagName:
        if (c == '>') {
            if (tagName_.empty())
                tagName_ = text_;
            text_.clear();
            ++depth_;
            handler_->startElement(tagName_, *attributes_);
            tagName_.clear();
            attributes_->clear();
            state_ = pop();
        } else if (c == '/') {
            state_ = State::EmptyTagEnd;
        } else if (c == '-' && text_ == "!-") {
            state_ = State::Comment;
        } else if (c == '[' && text_ == "![CDATA") {
            text_.clear();
            state_ = State::CData;
        } else if (c == 'E' && text_ == "!DOCTYP") {
            text_.clear();
            state_ = State::Declaration;
        } else if (isXmlSpace(byte)) {
            tagName_ = text_;
            text_.clear();
            state_ = State::InTag;
        } else {
            text_ += c;
        }
        break;

    case State::InTag:
        if (c == '>') {
            state_ = pop();
            handler_->startElement(tagName_, *attributes_);
            ++depth_;
            tagName_.clear();
            attributes_->clear();
        } else if (c == '/') {
            state_ = State::EmptyTagEnd;
        } else if (isXmlSpace(byte)) {
            // ignored
        } else if (c == '<') {
            fail("Error in tag processing. Can't open sub tag without closing tag first!");
        } else {
            state_ = State::AttributeName;
            text_ += c;
        }
        break;

    case State::AttributeName:
        if (isXmlSpace(byte)) {
            attributeName_ = text_;
            text_.clear();
            state_ = State::AfterAttributeName;
        } else if (c == '=') {
            attributeName_ = text_;
            text_.clear();
            state_ = State::BeforeValue;
        } else {
            text_ += c;
        }
        break;

    // After an attribute name and blanks, only '=' may follow.
    case State::AfterAttributeName:
        if (c == '=')
            state_ = State::BeforeValue;
        else if (!isXmlSpace(byte))
            fail("Error in attribute\tprocessing.");
        break;

    case State::BeforeValue:
        if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::QuotedValue;
        } else if (!isXmlSpace(byte)) {
            fail("Error in attribute\tprocessing");
        }
        break;

    case State::QuotedValue:
        // The matching quote closes the value, so the other quote character may appear inside it.
        // Tabs and newlines are dropped from values, including carriage returns that run has
        // already turned into newlines.
        if (c == quote_) {
            attributes_->set(attributeName_, text_);
            text_.clear();
            state_ = State::InTag;
        } else if (c == '\t' || c == '\n') {
            // dropped
        } else if (c == '&') {
            // Entities in a value decode into text_, and parsing resumes inside the value.
            push(State::QuotedValue);
            entity_.clear();
            state_ = State::Entity;
        } else {
            text_ += c;
        }
        break;

    case State::EmptyTagEnd:
        // For "<br/>" the name is still in text_; for "<br a='1'/>" it was set at the blank.
        if (tagName_.empty())
            tagName_ = text_;
        if (c != '>')
            fail("Expected >\tfor\ttag: <" + tagName_ + "/>");
        handler_->startElement(tagName_, *attributes_);
        handler_->endElement(tagName_);
        // With no element open, this empty element is the root and the whole document, so parsing
        // ends here without passing through Finished.
        if (depth_ == 0) {
            handler_->endDocument();
            return true;
        }
        text_.clear();
        attributes_->clear();
        tagName_.clear();
        state_ = pop();
        break;

    case State::EndTagName:
        if (c == '>') {
            state_ = pop();
            const std::string name = text_;
            text_.clear();
            --depth_;
            // Closing the root moves to Finished; the next character or the end of input then
            // delivers endDocument.
            if (depth_ == 0)
                state_ = State::Finished;
            handler_->endElement(name);
        } else {
            text_ += c;
        }
        break;

    case State::Comment:
        if (c == '>' && endsWith2(text_, '-', '-')) {
            text_.clear();
            state_ = pop();
        } else {
            text_ += c;
        }
        break;

    case State::CData:
        if (c == '>' && endsWith2(text_, ']', ']')) {
            // Drops the "]]" already appended, so "<![CDATA[a<b]]>" delivers "a<b".
            text_.resize(text_.size() - 2);
            handler_->characters(text_);
            text_.clear();
            state_ = pop();
        } else {
            text_ += c;
        }
        break;

    case State::Declaration:
        if (c == '>') {
            const State popped = pop();
            // A DOCTYPE leaves Text on the stack from the tag's start. Mapping it to Prolog makes
            // the parser skip again to the next '<', as it did before the root.
            state_ = popped == State::Text ? State::Prolog : popped;
        }
        break;
    }
    return false;
}

bool XmlParser::run()
{
    try {
        handler_->startDocument();
        for (;;) {
            // A negative read marks the end of input, which is accepted only once the root has
            // been closed.
            int c = reader_->read();
            if (c < 0) {
                if (state_ == State::Finished) {
                    handler_->endDocument();
                    return true;
                }
                fail("missing end tag");
            }
            // "\r\n" counts as one newline and a lone "\r" becomes "\n", so all three line-ending
            // conventions count lines the same way.
            if (afterCarriageReturn_ && c == '\n') {
                afterCarriageReturn_ = false;
                continue;
            }
            afterCarriageReturn_ = c == '\r';
            if (c == '\r')
                c = '\n';
            // The position advances before handle, so a failure reports the offending character;
            // the first character of a line is column 1.
            if (c == '\n') {
                ++line_;
                column_ = 0;
            } else {
                ++column_;
            }
            if (handle(static_cast<char>(c)))
                return true;
        }
    } catch (Exception& e) {
        // Engine exceptions keep their type and gain the location. Any other exception becomes an
        // engine::Exception that carries it.
        e.appendMessage(formatString("\nXML Location: near line %d, column %d", line_, column_));
        throw;
    } catch (const std::exception& e) {
        throw Exception(std::string(e.what()) +
                        formatString("\nXML Location: near line %d, column %d", line_, column_));
    } catch (...) {
        throw Exception(
            formatString("UNSPECIFIED ERROR\nXML Location: near line %d, column %d", line_, column_));
    }
}

} // namespace

bool parseXml(DocHandler* handler, Reader* reader)
{
    // Null arguments return false without calling the handler. Otherwise the parse returns true or
    // throws.
    if (!handler || !reader)
        return false;
    XmlParser parser(handler, reader);
    return parser.run();
}

} // namespace engine
