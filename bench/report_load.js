// Reports the page's load event to the program that hosts it, then the first frame drawn after it.
// Each report carries the page's own clock so the benchmark can split the start-up at the start of
// the navigation.
(function () {
  function report(event) {
    window.webkit.messageHandlers.testReport.postMessage(
      JSON.stringify({ event: event, timeOrigin: performance.timeOrigin, now: performance.now() }));
  }
  function onLoad() {
    report('load');
    // A frame callback runs just before the frame is painted; the task after it runs once it is.
    requestAnimationFrame(function () {
      setTimeout(function () { report('frame'); }, 0);
    });
  }
  if (document.readyState === 'complete') {
    onLoad();
  } else {
    window.addEventListener('load', onLoad, { once: true });
  }
})();
