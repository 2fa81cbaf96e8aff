/*
 * Gives each unit ownership of its design form and keeps the project's units in an ordered list
 * that owns them through unique_ptr. The list lets callers find a unit by its pointer, its unit
 * name or its form name. Names are compared ignoring letter case. The raw pointers it hands out
 * stay valid until that unit is removed or the list is cleared.
 */
#include "ProjectFile.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace quenvaris::platform {

TIDEProjectFile::TIDEProjectFile() = default;

TIDEProjectFile::~TIDEProjectFile()
{
    // Freeing goes through setForm, so destroying a file and replacing its form use the same path.
    setForm(nullptr);
}

void TIDEProjectFile::setForm(Component *form)
{
    // Setting the current form again must not free the form still in use.
    if (m_form == form)
        return;
    if (m_form)
        m_form->free();
    m_form = form;
}

QString TIDEProjectFile::FormName() const
{
    return m_form ? m_form->name() : QString();
}

TIDEProjectFile *TIDEProjectFiles::add()
{
    m_files.push_back(std::make_unique<TIDEProjectFile>());
    return m_files.back().get();
}

TIDEProjectFile *TIDEProjectFiles::add(std::unique_ptr<TIDEProjectFile> file)
{
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

void TIDEProjectFiles::remove(TIDEProjectFile *file)
{
    // Destroys the file and, through its destructor, its form. A pointer that is not in the list
    // changes nothing.
    std::erase_if(m_files, [&](const auto &f) { return f.get() == file; });
}

int TIDEProjectFiles::indexOf(const TIDEProjectFile *file) const
{
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].get() == file)
            return int(i);
    }
    return -1;
}

TIDEProjectFile *TIDEProjectFiles::findByUnitName(const QString &unitName) const
{
    for (const auto &f : m_files) {
        if (f->UnitName.compare(unitName, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TIDEProjectFile *TIDEProjectFiles::findByFormName(const QString &formName) const
{
    for (const auto &f : m_files) {
        // Units without a form are skipped before any name is compared.
        if (f->IsForm() && f->FormName().compare(formName, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

} // namespace quenvaris::platform
