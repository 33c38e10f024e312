// Icons: each PNG file of an ICON statement becomes one RT_ICON image, and
// the statement's name the RT_GROUP_ICON that lists them.
#include <set>
#include <utility>

#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/PngImage.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

void CompileIcon(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where)
{
    TokenReader& reader = context.reader;
    const std::uint16_t language = context.SkipResourceOptions();
    struct Image {
        std::uint16_t id;
        int width;
        int height;
        std::size_t bytes;
    };
    std::vector<Image> images;
    std::set<std::pair<int, int>> sizes;
    do {
        const SourceLocation at = reader.Where();
        const std::u16string file = reader.ExpectString("for the icon image file");
        const auto path = context.FindFile(file, at);
        std::string error;
        const auto pixels = ReadPng(path, &error);
        if (!pixels)
            throw CompileError(at, "cannot read the icon image '" + Narrow(file) + "': " + error);
        if (!sizes.insert({pixels->width, pixels->height}).second)
            throw CompileError(at, "the icon has two images of " + std::to_string(pixels->width) + "x" +
                                       std::to_string(pixels->height) + " pixels");
        if (context.nextIconImageId == 0)
            throw CompileError(at, "too many icon images");
        const std::uint16_t imageId = context.nextIconImageId++;
        std::vector<std::uint8_t> data = resources::EncodeIconImage(*pixels);
        images.push_back({imageId, pixels->width, pixels->height, data.size()});
        context.Add(resources::ResourceKey::Number(resources::kTypeIcon), resources::ResourceKey::Number(imageId), language,
                    std::move(data), at);
    } while (reader.AcceptPunctuator(","));

    BinaryWriter group;
    group.Word(0);  // reserved
    group.Word(1);  // an icon, not a cursor
    group.Word(static_cast<std::uint16_t>(images.size()));
    for (const Image& image : images) {
        // Sizes are stored in a byte each; 256 is written as 0.
        group.Word(static_cast<std::uint16_t>((image.width & 0xFF) | ((image.height & 0xFF) << 8)));
        group.Word(0);   // colour count and reserved
        group.Word(1);   // planes
        group.Word(32);  // bits per pixel
        group.Dword(static_cast<std::uint32_t>(image.bytes));
        group.Word(image.id);
    }
    context.Add(resources::ResourceKey::Number(resources::kTypeGroupIcon), name, language, group.Take(), where);
}

}  // namespace nimbrel::rc
