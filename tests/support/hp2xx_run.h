// hp2xx, Debian's independent HP-GL reader, run on a plot file by a test. hp2xx keeps the name
// of its output file in a buffer of fixed size, which a name of about 80 characters overflows
// (it aborts with "buffer overflow detected"): it runs in the output folder and is given the
// output's bare name, so a test reads the same result wherever its temporary folder lies.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace testing_support {

struct Hp2xxRun {
    bool finished = false;
    int exitCode = -1;
    std::string output;  // what hp2xx wrote on its standard output and error, merged
};

// The hp2xx program, empty where it is not installed.
inline QString hp2xxProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
}

// Runs hp2xx with `options`, writing `outputName` (a bare file name) in `outputFolder`, on the
// plot file `input`.
inline Hp2xxRun runHp2xx(const QString& outputFolder, const QString& outputName,
                         QStringList options, const QString& input) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(outputFolder);
    options << QStringLiteral("-f") << outputName << input;
    p.start(hp2xxProgram(), options);
    Hp2xxRun run;
    run.finished = p.waitForFinished(60000);
    run.exitCode = run.finished ? p.exitCode() : -1;
    run.output = p.readAll().toStdString();
    return run;
}

// The count hp2xx gives after `label` and at least one blank, or -1 where it gives none.
inline int countAfter(const std::string& output, const std::string& label) {
    const size_t at = output.find(label);
    if (at == std::string::npos) return -1;
    const size_t from = at + label.size();
    const size_t digits = output.find_first_not_of(' ', from);
    if (digits == from || digits == std::string::npos ||
        !std::isdigit(static_cast<unsigned char>(output[digits])))
        return -1;
    return std::atoi(output.c_str() + digits);
}

// Checks that hp2xx read a plot whole: it ended normally, ignored no command and met no
// unexpected event. Gives the number of commands it read (0 where it did not say).
inline int expectReadWhole(const Hp2xxRun& run) {
    EXPECT_TRUE(run.finished) << "hp2xx did not end";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("HPGL command(s) ignored: 0"), std::string::npos) << run.output;
    EXPECT_EQ(countAfter(run.output, "Unexpected event(s):"), 0) << run.output;
    return std::max(0, countAfter(run.output, "HPGL commands read:"));
}

}  // namespace testing_support
