// Reports when the sign-in page is on screen as the user sees it: "load" once the first route's
// script has put the page's form in the document, then "frame" once its fonts have loaded and the
// first frame after that is drawn. Each report carries the page's own clock.
(function () {
  function report(event) {
    window.webkit.messageHandlers.testReport.postMessage(
      JSON.stringify({ event: event, timeOrigin: performance.timeOrigin, now: performance.now() }));
  }
  function shown() {
    return document.querySelector('input[type="password"]') !== null;
  }
  function whenShown() {
    report('load');
    document.fonts.ready.then(function () {
      // A frame callback runs just before the frame is painted; the task after it runs once it is.
      requestAnimationFrame(function () {
        setTimeout(function () { report('frame'); }, 0);
      });
    });
  }
  if (shown()) {
    whenShown();
    return;
  }
  var observer = new MutationObserver(function () {
    if (!shown()) return;
    observer.disconnect();
    whenShown();
  });
  observer.observe(document, { childList: true, subtree: true });
})();
