# Run after the page is linked (cmake -P): puts the app's manifest, icons and service worker beside it. The
# worker's cache is named after a hash of every file it serves, so each new build replaces the last one's.
#   -DSOURCE=<web/ of the sources> -DAPP=<the folder of index.html>
file(COPY "${SOURCE}/manifest.webmanifest" "${SOURCE}/icons" DESTINATION "${APP}")
set(files index.html index.js index.wasm index.data manifest.webmanifest)
file(GLOB icons RELATIVE "${APP}" "${APP}/icons/*.png")
list(SORT icons)
list(APPEND files ${icons})
set(hashes "")
set(quoted "'./'")
foreach(f IN LISTS files)
  file(SHA256 "${APP}/${f}" h)
  string(APPEND hashes "${h}${f}")
  string(APPEND quoted ", '${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 BUILD_VERSION)
set(BUILD_FILES "${quoted}")
configure_file("${SOURCE}/sw.js.in" "${APP}/sw.js" @ONLY)
