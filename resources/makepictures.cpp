// Build tool: turns the program's PNG pictures into C++ arrays of premultiplied 32-bit pixels,
// the form in which they are drawn, so that the program never decodes a picture at run time.
//
//   makepictures OUTPUT.cpp NAME=FILE.png ...
#include <cstdio>
#include <string>

#include <QFile>
#include <QImage>
#include <QString>

int main(int argc, char **argv)
{
    // At least an output path and one NAME=FILE argument are needed.
    if (argc < 3) {
        std::fputs("usage: makepictures OUTPUT.cpp NAME=FILE.png ...\n", stderr);
        return 2;
    }
    std::string arrays, table;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // The split is at the first "=", so a path may itself contain "=".
        const size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "makepictures: '%s' is not NAME=FILE\n", argv[i]);
            return 2;
        }
        const std::string name = argument.substr(0, equals);
        const QString file = QString::fromLocal8Bit(argument.substr(equals + 1).c_str());
        // An unreadable file gives a null image, and the tool stops before any output file is
        // opened.
        const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "makepictures: cannot read '%s'\n", qPrintable(file));
            return 1;
        }
        arrays += "alignas(16) const std::uint32_t k_" + name + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            // Only width pixels are read from each scan line, so any padding at the end of a row
            // is skipped.
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                char pixel[24];
                // A new line starts at each row's start and after every eight pixels: a width of
                // 10 gives lines of 8 and 2 values.
                std::snprintf(pixel, sizeof pixel, "%s0x%08x,", x % 8 == 0 ? "\n    " : " ",
                              line[x]);
                arrays += pixel;
            }
        }
        arrays += "\n};\n\n";
        table += "    {\"" + name + "\", " + std::to_string(image.width()) + ", " +
                 std::to_string(image.height()) + ", k_" + name + "},\n";
    }

    // The output is opened only after every picture has been read and turned into text.
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "makepictures: cannot write '%s'\n", argv[1]);
        return 1;
    }
    const std::string text = "// Made by makepictures from resources/images at build time.\n"
                             "#include \"gui/widgets/pictures.h\"\n\n"
                             "namespace kalvor::detail {\n\nnamespace {\n\n" +
                             arrays + "} // namespace\n\nconst PictureData kPictures[] = {\n" +
                             table +
                             "};\nconst std::size_t kPictureCount = " + std::to_string(argc - 2) +
                             ";\n\n} // namespace kalvor::detail\n";
    // The exit code is 0 only when every byte of the text was written.
    return output.write(text.data(), qint64(text.size())) == qint64(text.size()) ? 0 : 1;
}
