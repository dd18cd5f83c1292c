/*
 * Builds, edits and writes an XML tree that keeps white-space text, comments and processing
 * instructions, so a settings file can be changed without losing its layout. parse walks a
 * QXmlStreamReader with a current-node pointer that follows start and end tags, hangs each node
 * under it and puts comments and processing instructions outside the document element into the
 * prolog or epilog list. Children are owned through unique_ptr and point back through parent,
 * which appendChild and insertChild set and depth() follows. appendElementIndented and
 * takeChildElement add or remove the white-space text around an element, and serialize writes
 * everything back through QXmlStreamWriter with auto formatting off.
 */
#include "prefs/xmltree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace prefs {

namespace {

// Deeper trees are refused: the settings need three levels, and a bounded
// depth keeps the recursive writer and the tree's destruction safe.
constexpr int kMaxDepth = 256;

// True only for a text node made solely of blanks, tabs, line feeds and carriage returns; an empty
// text node also passes because the loop finds nothing else, while a null or non-text node gives
// false.
bool isWhiteSpaceText(const XmlNode *node)
{
    if (!node || !node->isText())
        return false;
    for (QChar c : node->value) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

bool isNameStartCode(char32_t c)
{
    // A colon is not accepted here, so a qualified name such as "a:b" is refused as an element
    // name of its own.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return true;
    // Below U+00C0 only the ASCII letters and "_" start a name; from there on any character Qt
    // classes as a letter does.
    return c >= 0xC0 && QChar::isLetter(c);
}

bool isNameCode(char32_t c)
{
    if (isNameStartCode(c) || (c >= '0' && c <= '9') || c == '-' || c == '.')
        return true;
    // Below U+00C0 the middle dot U+00B7 is the only extra name character; above it letters,
    // digits and combining marks are allowed.
    if (c < 0xC0)
        return c == 0xB7;
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Writes the text in pieces split at each carriage return, each return becoming the reference
// "&#13;"; for example "a\rb" goes out as "a", "&#13;", "b".
void writeText(QXmlStreamWriter &w, const QString &text)
{
    // A carriage return written raw would come back as a line feed.
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', start);
        if (cr < 0) {
            // An empty text still reaches the writer once; a text ending in a carriage return
            // writes nothing after its reference because start then equals the size.
            if (start < text.size() || text.isEmpty())
                w.writeCharacters(text.mid(start));
            return;
        }
        if (cr > start)
            w.writeCharacters(text.mid(start, cr - start));
        w.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

// Recurses into element children in their stored order and writes attributes in the order the list
// holds them, so a parsed file keeps its attribute order.
void writeNode(QXmlStreamWriter &w, const XmlNode &node)
{
    switch (node.kind) {
    case XmlNode::Kind::Element:
        w.writeStartElement(node.name);
        for (const auto &a : node.attributes)
            w.writeAttribute(a.first, a.second);
        for (const auto &child : node.children)
            writeNode(w, *child);
        w.writeEndElement();
        break;
    case XmlNode::Kind::Text:
        writeText(w, node.value);
        break;
    case XmlNode::Kind::Comment:
        w.writeComment(node.value);
        break;
    case XmlNode::Kind::ProcessingInstruction:
        w.writeProcessingInstruction(node.name, node.value);
        break;
    }
}

} // namespace

XmlNode *XmlNode::firstChildElement(const QString &elementName, const QString &requiredAttribute) const
{
    // Linear scan in child order; an empty requiredAttribute accepts any element of the name,
    // otherwise only one that has the attribute at all, whatever its value.
    for (const auto &child : children) {
        if (child->isElement() && child->name == elementName
            && (requiredAttribute.isEmpty() || child->hasAttribute(requiredAttribute)))
            return child.get();
    }
    return nullptr;
}

int XmlNode::indexOfChild(const XmlNode *child) const
{
    // Matches by pointer identity, so only a direct child is found; a grandchild or a node of
    // another tree gives -1.
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

bool XmlNode::hasAttribute(const QString &attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return true;
    }
    return false;
}

QString XmlNode::attribute(const QString &attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return a.second;
    }
    return QString();
}

void XmlNode::setAttribute(const QString &attributeName, const QString &attributeValue)
{
    // Only the first attribute of that name is updated; appending happens only when none matches,
    // which keeps names unique for trees built through this method.
    for (auto &a : attributes) {
        if (a.first == attributeName) {
            a.second = attributeValue;
            return;
        }
    }
    attributes.append({attributeName, attributeValue});
}

XmlNode *XmlNode::appendChild(std::unique_ptr<XmlNode> child)
{
    // Sets parent before the move so the returned raw pointer is a node already linked into this
    // tree; it stays valid while the node remains owned here.
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

XmlNode *XmlNode::insertChild(int index, std::unique_ptr<XmlNode> child)
{
    child->parent = this;
    // index must lie between 0 and children.size(); there is no range check, and the new child is
    // placed before the one currently at index.
    auto it = children.insert(children.begin() + index, std::move(child));
    return it->get();
}

void XmlNode::removeChildAt(int index)
{
    // Destroys the child together with its whole subtree.
    children.erase(children.begin() + index);
}

int XmlNode::depth() const
{
    int d = 0;
    // Counts parent links, so the document element has depth 0 and its child elements depth 1.
    for (const XmlNode *p = parent; p; p = p->parent)
        ++d;
    return d;
}

XmlNode *XmlNode::appendElementIndented(const QString &elementName)
{
    const int level = depth();
    // For a parent at depth 1, inner is a line feed plus four blanks and outer a line feed plus
    // two, the latter putting the parent's closing tag under its opening tag.
    const QString inner = QStringLiteral("\n") + QString(2 * (level + 1), u' ');
    const QString outer = QStringLiteral("\n") + QString(2 * level, u' ');
    if (children.empty()) {
        appendChild(makeText(inner));
        XmlNode *element = appendChild(makeElement(elementName));
        appendChild(makeText(outer));
        return element;
    }
    // A trailing white-space text is taken to be the indentation before the closing tag: inner and
    // the element go in front of it, so [ws, a, ws2] becomes [ws, a, inner, new, ws2] and ws2
    // still leads the closing tag.
    if (isWhiteSpaceText(children.back().get())) {
        const int closing = static_cast<int>(children.size()) - 1;
        insertChild(closing, makeText(inner));
        return insertChild(closing + 1, makeElement(elementName));
    }
    // Without such trailing text the element is appended with no indentation at all.
    return appendChild(makeElement(elementName));
}

std::unique_ptr<XmlNode> XmlNode::takeChildElement(XmlNode *child)
{
    // Works for any direct child; anything else returns nullptr and leaves the tree unchanged.
    const int index = indexOfChild(child);
    if (index < 0)
        return nullptr;
    std::unique_ptr<XmlNode> taken = std::move(children[index]);
    removeChildAt(index);
    taken->parent = nullptr;
    // Also drops the indentation that preceded the child: in [inner, a, inner, b, outer], taking b
    // leaves [inner, a, outer].
    if (index > 0 && isWhiteSpaceText(children[index - 1].get()))
        removeChildAt(index - 1);
    return taken;
}

std::unique_ptr<XmlNode> makeElement(const QString &name)
{
    auto node = std::make_unique<XmlNode>(XmlNode::Kind::Element);
    node->name = name;
    return node;
}

std::unique_ptr<XmlNode> makeText(const QString &text)
{
    auto node = std::make_unique<XmlNode>(XmlNode::Kind::Text);
    node->value = text;
    return node;
}

bool isValidXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Checked in two steps: the XML 1.0 character rules below, then the stream reader itself on a
    // one-element document made from the name.
    const QList<uint> codes = name.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        // Code points in the surrogate range are refused outright.
        if (c >= 0xD800 && c <= 0xDFFF)
            return false;
        if (i == 0 ? !isNameStartCode(c) : !isNameCode(c))
            return false;
    }
    // The reader has the last word: a name it would refuse is not valid here.
    QXmlStreamReader probe(QStringLiteral("<%1/>").arg(name));
    // Namespace processing is off, matching parse, so the reader judges the name alone and no
    // prefix declarations are needed.
    probe.setNamespaceProcessing(false);
    while (!probe.atEnd())
        probe.readNext();
    return !probe.hasError();
}

void XmlDocument::clear()
{
    m_prolog.clear();
    m_root.reset();
    m_epilog.clear();
}

void XmlDocument::resetWithRoot(const QString &rootName)
{
    clear();
    // The name is not checked here; callers that take it from outside can test it with
    // isValidXmlName first.
    m_root = makeElement(rootName);
}

XmlDocument::ParseResult XmlDocument::parse(const QByteArray &text)
{
    // The document is emptied first, so a failed parse never leaves parts of an earlier tree
    // behind.
    clear();
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);

    // The element that receives the next node; null before the document element opens and again
    // after it closes.
    XmlNode *current = nullptr;
    int depth = 0;
    ParseResult result = ParseResult::Parsed;
    // Nodes outside the document element go to the prolog until it exists and to the epilog
    // afterwards.
    auto addOutside = [this](std::unique_ptr<XmlNode> node) {
        (m_root ? m_epilog : m_prolog).push_back(std::move(node));
    };

    while (!reader.atEnd() && result == ParseResult::Parsed) {
        switch (reader.readNext()) {
        // Any DOCTYPE makes the whole document unacceptable, whatever else it holds.
        case QXmlStreamReader::DTD:
            result = ParseResult::HasDoctype;
            break;
        case QXmlStreamReader::StartElement: {
            // depth counts open elements, the document element being 1; a 257th level, or a second
            // top-level element after the first has closed, makes the text not well formed.
            if (++depth > kMaxDepth || (!current && m_root)) {
                result = ParseResult::NotWellFormed;
                break;
            }
            // With namespace processing off the qualified name is kept whole, so "a:b" is stored
            // as written.
            auto element = makeElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &a : attributes)
                element->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            if (current) {
                current = current->appendChild(std::move(element));
            } else {
                m_root = std::move(element);
                current = m_root.get();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            // Closing the document element sets current to its null parent, which sends later
            // comments and processing instructions to the epilog.
            if (current)
                current = current->parent;
            break;
        case QXmlStreamReader::Characters:
            // Text outside the document element, such as line breaks between prolog nodes, is
            // dropped; serialize writes its own line breaks there.
            if (current) {
                // The reader may deliver one text in several pieces.
                if (!current->children.empty() && current->children.back()->isText())
                    current->children.back()->value += reader.text();
                else
                    current->appendChild(makeText(reader.text().toString()));
            }
            break;
        case QXmlStreamReader::Comment: {
            auto node = std::make_unique<XmlNode>(XmlNode::Kind::Comment);
            node->value = reader.text().toString();
            if (current)
                current->appendChild(std::move(node));
            else
                addOutside(std::move(node));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto node = std::make_unique<XmlNode>(XmlNode::Kind::ProcessingInstruction);
            node->name = reader.processingInstructionTarget().toString();
            node->value = reader.processingInstructionData().toString();
            if (current)
                current->appendChild(std::move(node));
            else
                addOutside(std::move(node));
            break;
        }
        // An entity reference the reader leaves unresolved ends parsing as not well formed.
        case QXmlStreamReader::EntityReference:
            result = ParseResult::NotWellFormed;
            break;
        // Other tokens, including the XML declaration, are not stored; serialize always writes a
        // fresh declaration.
        default:
            break;
        }
    }
    // A reader error, or a text with no element at all, also counts as not well formed.
    if (result == ParseResult::Parsed && (reader.hasError() || !m_root))
        result = ParseResult::NotWellFormed;
    if (result != ParseResult::Parsed)
        clear();
    return result;
}

// The layout is the declaration, a line break, each prolog node followed by a line break, the
// document element, then each epilog node preceded by a line break; out is cleared first, so a
// failure leaves no earlier content.
bool XmlDocument::serialize(QByteArray &out) const
{
    out.clear();
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeCharacters(QStringLiteral("\n"));
    for (const auto &node : m_prolog) {
        writeNode(writer, *node);
        writer.writeCharacters(QStringLiteral("\n"));
    }
    if (m_root)
        writeNode(writer, *m_root);
    for (const auto &node : m_epilog) {
        writer.writeCharacters(QStringLiteral("\n"));
        writeNode(writer, *node);
    }
    writer.writeEndDocument(); // ends the text with a line break
    // Only the writer's error flag decides the result; out may still hold partial text when false
    // is returned.
    return !writer.hasError();
}

} // namespace prefs
