#pragma once

#include <vector>

#include "platform/Catalogue.h"

// The content the site's program carries in itself, made from content/ when it is built
// (tools/built_in_content.cmake). Read through the browser's file system, whose every call crosses
// into the page's script, the files cost a tenth of the page's time to its first frame.
std::vector<platform::Catalogue::SourceFile> BuiltInContent();
