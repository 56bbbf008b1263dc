// The Ogg and Theora decoding functions the clip player uses, from libogg
// and libtheoradec opened at run time on the first clip (see SharedLibrary
// for why they are not linked): a run that shows no video never loads them.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <memory>
#include <string>

#include "platform/base/shared_library.h"

namespace eng {

class TheoraLibrary {
 public:
  static constexpr const char* kOggFile = "libogg.so.0";
  static constexpr const char* kTheoraFile = "libtheoradec.so.1";

  // Null, with the reason in error, when either library is missing or lacks
  // one of the functions.
  static std::unique_ptr<TheoraLibrary> load(const std::string& oggFile, const std::string& theoraFile,
                                             std::string& error);

  decltype(&ogg_sync_init) syncInit = nullptr;
  decltype(&ogg_sync_clear) syncClear = nullptr;
  decltype(&ogg_sync_reset) syncReset = nullptr;
  decltype(&ogg_sync_buffer) syncBuffer = nullptr;
  decltype(&ogg_sync_wrote) syncWrote = nullptr;
  decltype(&ogg_sync_pageout) syncPageout = nullptr;
  decltype(&ogg_stream_init) streamInit = nullptr;
  decltype(&ogg_stream_clear) streamClear = nullptr;
  decltype(&ogg_stream_pagein) streamPagein = nullptr;
  decltype(&ogg_stream_packetout) streamPacketout = nullptr;
  decltype(&ogg_page_serialno) pageSerialno = nullptr;
  decltype(&ogg_page_bos) pageBos = nullptr;
  decltype(&ogg_page_granulepos) pageGranulepos = nullptr;

  decltype(&th_info_init) infoInit = nullptr;
  decltype(&th_info_clear) infoClear = nullptr;
  decltype(&th_comment_init) commentInit = nullptr;
  decltype(&th_comment_clear) commentClear = nullptr;
  decltype(&th_decode_headerin) headerIn = nullptr;
  decltype(&th_decode_alloc) decodeAlloc = nullptr;
  decltype(&th_decode_free) decodeFree = nullptr;
  decltype(&th_setup_free) setupFree = nullptr;
  decltype(&th_decode_packetin) packetIn = nullptr;
  decltype(&th_decode_ycbcr_out) pictureOut = nullptr;
  decltype(&th_granule_frame) granuleFrame = nullptr;

 private:
  TheoraLibrary(SharedLibrary ogg, SharedLibrary theora) : ogg_(std::move(ogg)), theora_(std::move(theora)) {}

  SharedLibrary ogg_;
  SharedLibrary theora_;
};

}  // namespace eng
