#include "HandlerErrorBox.h"

#include "platform/script/syntax/ScriptError.h"

#include <QMessageBox>

#include <cstdio>

namespace quenvaris::launcher {

namespace {

// The first of a run of the same error, and then at each power of ten: the output stays
// readable under a handler that fails ten times a second.
bool worthPrinting(int count)
{
    while (count % 10 == 0)
        count /= 10;
    return count == 1;
}

} // namespace

HandlerErrorBox::HandlerErrorBox(QWidget *window)
    : QObject(window)
    , m_window(window)
{}

HandlerErrorBox::~HandlerErrorBox()
{
    delete m_box;
}

void HandlerErrorBox::report(const platform::script::ScriptError &error)
{
    const QString text = error.text();
    const bool open = m_box && m_box->isVisible();
    // A box the user closed starts counting anew.
    if (text == m_text && open)
        ++m_count;
    else
        m_count = 1;
    m_text = text;
    if (worthPrinting(m_count)) {
        std::fprintf(stderr,
                     "QuenvarisLauncher: script error: %s%s\n",
                     qPrintable(text),
                     m_count > 1 ? qPrintable(QStringLiteral(" (%1 times)").arg(m_count)) : "");
        std::fflush(stderr);
    }
    if (!m_box) {
        m_box = new QMessageBox(QMessageBox::Critical,
                                QStringLiteral("Quenvaris Launcher"),
                                QString(),
                                QMessageBox::Ok,
                                m_window);
        m_box->setObjectName(QStringLiteral("HandlerErrorBox"));
        // Not modal: the run goes on, and a failing timer handler cannot pile boxes up.
        m_box->setWindowModality(Qt::NonModal);
    }
    m_box->setText(m_count > 1 ? QStringLiteral("%1\n\n(%2 times)").arg(text).arg(m_count) : text);
    m_box->setProperty("count", m_count);
    if (!open)
        m_box->show();
}

} // namespace quenvaris::launcher
