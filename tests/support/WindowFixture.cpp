#include "WindowFixture.h"

namespace glim::test {

void WindowFixture::SetUp() {
    settings = std::make_unique<SettingsStore>(configDir.path());
    workingFolder = std::make_unique<WorkingFolder>();
}

void WindowFixture::TearDown() {
    window.reset();
}

Form1& WindowFixture::start() {
    window.reset();
    Services services = fakes.services();
    window = std::make_unique<Form1>(
        Form1Context{{services.boxes, services.dialogs, services.desktop, services.clipboard,
                      services.spreadsheet, processes, services.clock, services.random},
                     *settings,
                     *workingFolder,
                     programDir.path(),
                     [this] { ++endProgramCalls; }});
    window->Form_Load();
    return *window;
}

QString WindowFixture::childNames() const {
    QStringList names;
    for (QObject* child : window->findChildren<QObject*>()) {
        if (!child->objectName().isEmpty())
            names << child->objectName();
    }
    return names.join(u", ");
}

} // namespace glim::test
