/*
 * Builds the About box from the variant record in the shared state: the product's icon, release
 * title, version and notice text, with an OK button that accepts the dialog.
 */
#include "shell/frmAbout.h"

#include "core/AppContext.h"
#include "ui/WindowUtil.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmAbout::frmAbout(AppContext &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    const VariantRecord &v = context.state.variant;
    setWindowTitle(QStringLiteral("About ") + v.ProductTitle);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    const QString icon = FileOps::resolve(context.paths.appDir() + v.IconName);
    // The picture is set only when a name is given and the resolved path is an existing file;
    // otherwise the label stays empty.
    if (!v.IconName.isEmpty() && QFileInfo(icon).isFile())
        image->setPixmap(QIcon(icon).pixmap(48, 48));

    auto *release = new QLabel(v.ReleaseTitle, this);
    release->setObjectName(QStringLiteral("Label2"));
    QFont bold = release->font();
    bold.setBold(true);
    release->setFont(bold);

    auto *version = new QLineEdit(v.VersionText, this);
    version->setObjectName(QStringLiteral("Text3"));
    version->setAccessibleName(QStringLiteral("Version"));
    // Read-only fields let the version and notice be selected and copied but not changed.
    version->setReadOnly(true);

    auto *notice = new QPlainTextEdit(v.NoticeText, this);
    notice->setObjectName(QStringLiteral("Text2"));
    notice->setAccessibleName(QStringLiteral("Notice"));
    notice->setReadOnly(true);
    // Fixed at four lines of the current font; a longer notice scrolls.
    notice->setFixedHeight(notice->fontMetrics().lineSpacing() * 4);

    // Not a default button: Enter presses it only while it has the focus.
    auto *ok = commandButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    // The icon spans the first two rows beside the release title and version, and the notice spans
    // both columns below them.
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(release, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(notice, 2, 0, 1, 2);
    grid->addWidget(ok, 3, 1, Qt::AlignRight);
    setMinimumWidth(twips(6000));
    adjustSize();
    CenterScreen(this);
}
