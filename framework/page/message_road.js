// The page's only way onto the web view's message channel. The shell adds this script to the top
// frame alone, in a script world of its own, and registers the bridge's message handler in that
// world only: no frame inside the page (an App frame, a preview) can post a call at all, so every
// message the shell receives was posted by the top frame. The bridge script hands this script each
// call as the text of a "@CALL_EVENT@" event on the document, which only the top frame's own scripts
// (and frames of its own origin, which may use the bridge anyway) can dispatch.
(function () {
  'use strict';
  if (window.top !== window || window.location.origin !== '@APP_ORIGIN@') return;
  var handler = window.webkit.messageHandlers.bridge;
  document.addEventListener('@CALL_EVENT@', function (event) {
    if (typeof event.detail === 'string') handler.postMessage(event.detail);
  });
})();
