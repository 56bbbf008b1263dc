/*
 * Opens the two decoding libraries at run time and fills a table of function pointers from them.
 * load opens both files first, moves the handles into the new object and then binds each pointer
 * by its symbol name. A caller gets either a table with every pointer bound or null with a reason,
 * never a partly filled one.
 */
#include "platform/video/theora_library.h"

namespace eng {

std::unique_ptr<TheoraLibrary> TheoraLibrary::load(const std::string& oggFile, const std::string& theoraFile,
                                                   std::string& error) {
  std::optional<SharedLibrary> ogg = SharedLibrary::open(oggFile, error);
  if (!ogg) return nullptr;
  std::optional<SharedLibrary> theora = SharedLibrary::open(theoraFile, error);
  if (!theora) return nullptr;
  // The constructor is private, so make_unique could not reach it.
  std::unique_ptr<TheoraLibrary> lib(new TheoraLibrary(std::move(*ogg), std::move(*theora)));
  SharedLibrary& o = lib->ogg_;
  // The single & runs every bind even after one has failed. With && the first failure would leave
  // the later symbols untried before missing() is read.
  const bool oggComplete = o.bind(lib->syncInit, "ogg_sync_init") & o.bind(lib->syncClear, "ogg_sync_clear") &
                           o.bind(lib->syncReset, "ogg_sync_reset") & o.bind(lib->syncBuffer, "ogg_sync_buffer") &
                           o.bind(lib->syncWrote, "ogg_sync_wrote") & o.bind(lib->syncPageout, "ogg_sync_pageout") &
                           o.bind(lib->streamInit, "ogg_stream_init") & o.bind(lib->streamClear, "ogg_stream_clear") &
                           o.bind(lib->streamPagein, "ogg_stream_pagein") &
                           o.bind(lib->streamPacketout, "ogg_stream_packetout") &
                           o.bind(lib->pageSerialno, "ogg_page_serialno") & o.bind(lib->pageBos, "ogg_page_bos") &
                           o.bind(lib->pageGranulepos, "ogg_page_granulepos");
  if (!oggComplete) {
    error = o.missing();
    // Returning here destroys the half-bound object together with both library handles.
    return nullptr;
  }
  SharedLibrary& t = lib->theora_;
  const bool theoraComplete =
      t.bind(lib->infoInit, "th_info_init") & t.bind(lib->infoClear, "th_info_clear") &
      t.bind(lib->commentInit, "th_comment_init") & t.bind(lib->commentClear, "th_comment_clear") &
      t.bind(lib->headerIn, "th_decode_headerin") & t.bind(lib->decodeAlloc, "th_decode_alloc") &
      t.bind(lib->decodeFree, "th_decode_free") & t.bind(lib->setupFree, "th_setup_free") &
      t.bind(lib->packetIn, "th_decode_packetin") & t.bind(lib->pictureOut, "th_decode_ycbcr_out") &
      t.bind(lib->granuleFrame, "th_granule_frame");
  if (!theoraComplete) {
    error = t.missing();
    return nullptr;
  }
  return lib;
}

}  // namespace eng
