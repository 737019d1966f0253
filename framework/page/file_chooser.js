// Which kind of file input last asked for a chooser. The web view's chooser request does not say
// whether the input takes a folder, so this script, in the shell's own script world of the top
// frame, notes the file input that each click activates (a person's click, a label's, or the page's
// own input.click() on a hidden input), and the shell takes that note when the request arrives.
// The page cannot read or change the note: it lives in this world's globals only.
(function () {
  'use strict';
  if (window.top !== window) return;
  var pending = '';
  window.addEventListener(
    'click',
    function (event) {
      var target = event.composedPath()[0];
      if (!(target instanceof HTMLInputElement) || target.type !== 'file') return;
      pending = target.hasAttribute('webkitdirectory') ? 'folder' : 'files';
    },
    true,
  );
  // Answers the note once: a later chooser that no click announced (a frame inside the page) is
  // not taken for a folder input's.
  window.@TAKE_FUNCTION@ = function () {
    var kind = pending;
    pending = '';
    return kind;
  };
})();
