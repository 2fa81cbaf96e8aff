/*
 * Joins the parser, the tree reader and the tree writer into whole-text operations. Reading parses
 * the text first, so a syntax error touches no component. The tree reader's StreamError carries no
 * file name, so each read throws it again with the caller's file name attached.
 */
#include "ComponentText.h"

#include "ComponentReader.h"
#include "ComponentWriter.h"
#include "FormParser.h"
#include "FormWriter.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace quenvaris::platform {

QString writeComponentText(Component *root)
{
    return writeFormText(componentTree(root));
}

void readComponentText(const QString &text, Component *root, const QString &fileName)
{
    const ObjectNode tree = parseFormText(text, fileName);
    try {
        readComponentTree(tree, root);
    } catch (const StreamError &e) {
        throw e.inFile(fileName);
    }
}

Component *readComponentRoot(const QString &text, Component *owner, const QString &fileName)
{
    const ObjectNode tree = parseFormText(text, fileName);
    if (!ClassRegistry::instance().contains(tree.className))
        throw StreamError(fileName, tree.line,
                          QStringLiteral("Class %1 not found").arg(tree.className));
    Component *root = nullptr;
    try {
        // A class whose construction throws becomes a StreamError at the header's line, with the
        // exception's message as its reason.
        root = ClassRegistry::instance().create(tree.className, owner);
    } catch (const std::exception &e) {
        throw StreamError(fileName, tree.line, QString::fromUtf8(e.what()));
    }
    try {
        readComponentTree(tree, root);
    } catch (const StreamError &e) {
        // This function created the root, so a failed read frees it before throwing again;
        // readComponentText leaves the caller's root alive.
        root->free();
        throw e.inFile(fileName);
    }
    return root;
}

} // namespace quenvaris::platform
