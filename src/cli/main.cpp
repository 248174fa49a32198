// quillory-cli: scripting and batch work over the same code the window runs.
#include "CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    return quillory::cli::run(arguments);
}
