// Reports the sign-in page, once it is shown with its fonts, as a static document: its markup
// without scripts, with the style sheets and fonts it uses still linked from /assets. The floor of
// the client benchmark shows this document.
(function () {
  function shown() {
    return document.querySelector('input[type="password"]') !== null;
  }
  function snapshot() {
    document.fonts.ready.then(function () {
      var copy = document.documentElement.cloneNode(true);
      copy.querySelectorAll('script, link[rel="modulepreload"]').forEach(function (element) { element.remove(); });
      window.webkit.messageHandlers.testReport.postMessage(
        JSON.stringify({ event: 'snapshot', html: '<!doctype html>' + copy.outerHTML }));
    });
  }
  if (shown()) return snapshot();
  var observer = new MutationObserver(function () {
    if (!shown()) return;
    observer.disconnect();
    snapshot();
  });
  observer.observe(document, { childList: true, subtree: true });
})();
