#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

namespace prefs {

// A small XML tree that keeps what a hand-edited file holds: white-space text,
// comments, processing instructions and attributes in their written order.
// It is read with QXmlStreamReader and written with QXmlStreamWriter.
struct XmlNode
{
    enum class Kind { Element, Text, Comment, ProcessingInstruction };

    explicit XmlNode(Kind k) : kind(k) {}

    Kind kind;
    QString name;   // element name, or processing-instruction target
    QString value;  // text, comment text, or processing-instruction data
    QList<QPair<QString, QString>> attributes; // elements only, in order
    std::vector<std::unique_ptr<XmlNode>> children;
    XmlNode *parent = nullptr;

    bool isElement() const { return kind == Kind::Element; }
    bool isText() const { return kind == Kind::Text; }

    // The first child element of that name (exact match), optionally only one
    // that carries the attribute requiredAttribute; nullptr when none.
    XmlNode *firstChildElement(const QString &elementName, const QString &requiredAttribute = QString()) const;
    XmlNode *firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    int indexOfChild(const XmlNode *child) const;

    bool hasAttribute(const QString &attributeName) const;
    QString attribute(const QString &attributeName) const;
    // Replaces the value in place, or appends the attribute after the others.
    void setAttribute(const QString &attributeName, const QString &attributeValue);

    XmlNode *appendChild(std::unique_ptr<XmlNode> child);
    XmlNode *insertChild(int index, std::unique_ptr<XmlNode> child);
    void removeChildAt(int index);

    // Appends an element as the last child, laid out like the rest of a
    // pretty-printed file: a new line and two blanks per level before it,
    // the parent's closing tag kept on its own line.
    XmlNode *appendElementIndented(const QString &elementName);
    // Takes a child element out of this node together with the indentation
    // before it; the caller receives the element (nullptr if not a child).
    std::unique_ptr<XmlNode> takeChildElement(XmlNode *child);

    int depth() const;
};

std::unique_ptr<XmlNode> makeElement(const QString &name);
std::unique_ptr<XmlNode> makeText(const QString &text);

// True for a name that any XML reader accepts as an element name of its own
// (letters, digits, "_", "-", "." as XML 1.0 allows; no ":", which would
// make it a qualified name).
bool isValidXmlName(const QString &name);

class XmlDocument
{
public:
    enum class ParseResult { Parsed, NotWellFormed, HasDoctype };

    XmlDocument() = default;

    // Parses a whole text. On failure the document is left empty.
    ParseResult parse(const QByteArray &text);
    // A fresh document holding only an empty document element.
    void resetWithRoot(const QString &rootName);
    void clear();

    XmlNode *documentElement() const { return m_root.get(); }

    // The document's text: XML declaration, then the nodes. Answers false
    // when the writer met something it cannot write as well-formed XML.
    bool serialize(QByteArray &out) const;

private:
    std::vector<std::unique_ptr<XmlNode>> m_prolog;   // comments and PIs before the root
    std::unique_ptr<XmlNode> m_root;
    std::vector<std::unique_ptr<XmlNode>> m_epilog;   // comments and PIs after it
};

} // namespace prefs
