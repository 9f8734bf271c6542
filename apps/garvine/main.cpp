// GARVINE: prints the plot file that the main program handed over, then ends.
#include <QApplication>

#include "common/files.h"
#include "plotview/ui/garvine_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    garvine::GarvineEnvironment env;
    env.settingsFolder = vb::programFolder("GARVINE_WINDIR", "GARVINE");
    return garvine::runGarvine(env);
}
