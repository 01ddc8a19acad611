#pragma once
// A scanner of the content of <sheetData> for the spelling spreadsheet programs write: start and
// end tags with plain attributes, character data with the five predefined entities and numeric
// character references, UTF-8. It gives the same element and text events expat gives for such
// bytes, without expat's cost per token. Anything it is not sure of (a comment, CDATA, a
// processing instruction, another entity, an attribute value with an entity or a line break, a
// non-ASCII name, a carriage return, bytes that are not well-formed XML, a tag longer than it
// keeps) makes it answer Unsure before it gives an event for those bytes, so that the caller can
// read the part with expat instead.
#include <cstddef>
#include <string>
#include <vector>

// The events of the elements inside <sheetData>, as expat's handlers receive them: names as
// written, attributes as name/value pairs ending with a null, text in one or more pieces.
class SheetXmlEvents {
public:
    virtual ~SheetXmlEvents() = default;
    virtual void start(const char* name, const char** atts) = 0;
    virtual void end(const char* name) = 0;
    virtual void text(const char* data, int length) = 0;
    // True once a handler ended the reading (a failure, or nothing more is needed).
    virtual bool stopped() const = 0;
};

class SheetDataScanner {
public:
    enum class Outcome {
        More,    // every complete token of the piece is given; the next piece is needed
        Ended,   // the end tag of <sheetData> was given
        Stopped, // a handler stopped the reading
        Unsure,  // bytes it does not take: nothing from them on was given
    };

    // `dataName`: the name of the open <sheetData> element as its start tag writes it.
    explicit SheetDataScanner(std::string dataName);

    // Scans the next piece of the part; a token cut at the end of the piece is kept for the next.
    Outcome scan(const char* data, size_t size, SheetXmlEvents& events);

private:
    enum class Token { Done, Incomplete, Unsure };
    size_t run(const char* begin, const char* end, SheetXmlEvents& events, Outcome& outcome);
    Token startTag(const char*& at, const char* end, SheetXmlEvents& events);
    Token endTag(const char*& at, const char* end, SheetXmlEvents& events, bool& ended);
    Token text(const char*& at, const char* end, SheetXmlEvents& events);

    std::string m_dataName;
    std::string m_carry;             // the start of a token cut at the end of the last piece
    std::string m_open;              // names of the open elements, each ended by a null
    std::vector<size_t> m_openStarts;
    std::string m_tag;               // the current start tag's name and attributes, nulls between
    std::vector<size_t> m_tagParts;
    std::vector<const char*> m_atts;
};
