/*
 * Shows the engine's project in a tree view backed by ProjectTreeModel, a two-level model whose
 * rows are a snapshot of the engine's files taken by rebuild(). Refresh rebuilds the snapshot and
 * expands every node, and setIDEEngine must run first for anything to show. A node leads back to
 * its project file by unit name through the engine. A double-click makes that file the engine's
 * active file.
 */
#include "ProjectTree.h"

#include "runtime/engine/ImageListFromResource.h"

#include "platform/ide/IDEEngine.h"
#include "platform/ide/project/ProjectFile.h"

#include <QHeaderView>

namespace quenvaris::runtime {

using platform::TIDEProjectFile;

namespace {

// The result names an image in the resource image list. The main unit gets the active-unit picture
// even when it is a form.
QString pictureOf(TZELIDEProjectTree::NodeKind kind)
{
    switch (kind) {
    case TZELIDEProjectTree::nkProject: return QStringLiteral("PROJECT");
    case TZELIDEProjectTree::nkUnit: return QStringLiteral("UNIT");
    case TZELIDEProjectTree::nkForm: return QStringLiteral("FORM");
    case TZELIDEProjectTree::nkMainUnit: return QStringLiteral("UNIT_ACTIVE");
    }
    return QString();
}

} // namespace

// Node records: the project node has internal id 0, file node i has i + 1.
class ProjectTreeModel : public QAbstractItemModel
{
public:
    // One file as it stood at the last rebuild. The caption is the form name for forms and the
    // unit name otherwise, and unitName is what finds the file again.
    struct FileNode
    {
        TZELIDEProjectTree::NodeKind kind;
        QString caption;
        QString unitName;
    };

    explicit ProjectTreeModel(QObject *parent)
        : QAbstractItemModel(parent)
    {}

    // Set by the owning tree; while it is null the model stays empty.
    platform::TIDEEngine *engine = nullptr;
    std::vector<FileNode> files;
    // While this is false the tree shows no project node at all, not even an empty one.
    bool hasProject = false;

    void rebuild()
    {
        beginResetModel();
        files.clear();
        // A cleared engine (before the first project, after an accepted update) holds no
        // project: its default name would stand for one that does not exist.
        hasProject = engine
                     && (engine->Files().Count() > 0 || engine->ProjectSaved()
                         || engine->ProjectModified());
        if (hasProject) {
            const TIDEProjectFile *main = engine->MainUnit();
            for (const auto &file : engine->Files()) {
                FileNode node{TZELIDEProjectTree::nkUnit, file->UnitName, file->UnitName};
                if (file->IsForm()) {
                    node.kind = TZELIDEProjectTree::nkForm;
                    node.caption = file->FormName();
                }
                // Tested after the form check, so the main unit is marked as main even when it is
                // a form.
                if (file.get() == main)
                    node.kind = TZELIDEProjectTree::nkMainUnit;
                files.push_back(node);
            }
        }
        endResetModel();
    }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        if (column != 0 || row < 0)
            return {};
        if (!parent.isValid())
            return hasProject && row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
        // Only the project node has children; file nodes are leaves.
        if (parent.internalId() != 0 || row >= int(files.size()))
            return {};
        // For example, row 2 gets internal id 3, which fileAt maps back to files[2].
        return createIndex(row, 0, quintptr(row + 1));
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        // Invalid indexes and the project node have no parent; every file node's parent is the
        // project node.
        if (!child.isValid() || child.internalId() == 0)
            return {};
        return createIndex(0, 0, quintptr(0));
    }

    int rowCount(const QModelIndex &parent) const override
    {
        if (!parent.isValid())
            return hasProject ? 1 : 0;
        return parent.internalId() == 0 ? int(files.size()) : 0;
    }

    int columnCount(const QModelIndex &) const override { return 1; }

    const FileNode *fileAt(const QModelIndex &node) const
    {
        // Ids beyond the current snapshot are rejected, so an index kept from before a rebuild
        // with fewer files yields none.
        if (!node.isValid() || node.internalId() == 0 || node.internalId() > files.size())
            return nullptr;
        return &files.at(node.internalId() - 1);
    }

    TZELIDEProjectTree::NodeKind kindOf(const QModelIndex &node) const
    {
        const FileNode *file = fileAt(node);
        // Anything that is not a file node, an invalid index included, reads as the project kind.
        return file ? file->kind : TZELIDEProjectTree::nkProject;
    }

    QString textOf(const QModelIndex &node) const
    {
        if (const FileNode *file = fileAt(node))
            return file->caption;
        // The project node's text is read from the engine on each call, not from the snapshot.
        return engine && node.isValid() ? engine->ProjectName() : QString();
    }

    QVariant data(const QModelIndex &node, int role) const override
    {
        if (!node.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return textOf(node);
        if (role == Qt::DecorationRole) {
            // The picture is looked up by name each time the view asks for it.
            TZELImageListFromResource *images = GetResourceImageList();
            return images->icon(images->GetImageIndexByName(pictureOf(kindOf(node))));
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &node) const override
    {
        return node.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

TZELIDEProjectTree::TZELIDEProjectTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new ProjectTreeModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    // Several nodes may be selected at once, which is what selectedFiles reports.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(
        QSize(TZELImageListFromResource::kImageSize, TZELImageListFromResource::kImageSize));
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(true);
    resize(width(), 200);
    // An exception from activating a file is logged instead of leaving the Qt signal handler.
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &node) {
        try {
            activateNode(node);
        } catch (const std::exception &e) {
            qWarning("Project tree: %s", e.what());
        }
    });
}

TZELIDEProjectTree::~TZELIDEProjectTree() = default;

void TZELIDEProjectTree::setIDEEngine(platform::TIDEEngine *engine)
{
    fIDEEngine = engine;
    // The model shares the same engine, and Refresh then rebuilds from it.
    m_model->engine = engine;
    Refresh();
}

void TZELIDEProjectTree::Refresh()
{
    m_model->rebuild();
    // The model reset collapses the tree, so every rebuild is followed by expanding it again.
    expandAll();
}

QModelIndex TZELIDEProjectTree::projectNode() const
{
    return m_model->index(0, 0, QModelIndex());
}

QModelIndex TZELIDEProjectTree::fileNode(int i) const
{
    return m_model->index(i, 0, projectNode());
}

TZELIDEProjectTree::NodeKind TZELIDEProjectTree::nodeKind(const QModelIndex &node) const
{
    return m_model->kindOf(node);
}

QString TZELIDEProjectTree::nodeText(const QModelIndex &node) const
{
    return m_model->textOf(node);
}

QString TZELIDEProjectTree::nodePicture(const QModelIndex &node) const
{
    return pictureOf(nodeKind(node));
}

TIDEProjectFile *TZELIDEProjectTree::GetProjectFileFromnode(const QModelIndex &node) const
{
    const ProjectTreeModel::FileNode *file = m_model->fileAt(node);
    if (!file || !fIDEEngine)
        return nullptr;
    // The file is looked up in the engine's current list, so one removed since the last Refresh
    // yields null.
    return fIDEEngine->Files().findByUnitName(file->unitName);
}

std::vector<TIDEProjectFile *> TZELIDEProjectTree::selectedFiles() const
{
    QModelIndexList nodes = selectionModel()->selectedIndexes();
    // Sorting by internal id puts the project node (id 0) first and the files in the order of the
    // last rebuild, whatever order they were clicked in.
    std::sort(nodes.begin(), nodes.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.internalId() < b.internalId();
    });
    std::vector<TIDEProjectFile *> files;
    for (const QModelIndex &node : nodes)
        files.push_back(GetProjectFileFromnode(node));
    return files;
}

void TZELIDEProjectTree::activateNode(const QModelIndex &node)
{
    // The project node and invalid indexes activate nothing; double-clicking the project node only
    // expands or collapses it.
    if (!fIDEEngine || !node.isValid() || node.internalId() == 0)
        return;
    if (TIDEProjectFile *file = GetProjectFileFromnode(node))
        fIDEEngine->SetActiveFile(file);
}

} // namespace quenvaris::runtime
