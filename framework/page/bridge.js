// The page's side of the command bridge. The shell adds this script to the top frame of its web view
// before any page script runs, with the per-run invoke key and the two origins filled in. It defines
// window.__QUARLENT_BRIDGE__ and nothing else; the invoke key stays inside this closure.
(function () {
  'use strict';
  var APP_ORIGIN = '@APP_ORIGIN@';
  var IPC_ORIGIN = '@IPC_ORIGIN@';
  var INVOKE_KEY = '@INVOKE_KEY@';
  var CALL_EVENT = '@CALL_EVENT@';
  if (window.top !== window || window.location.origin !== APP_ORIGIN || window.__QUARLENT_BRIDGE__) {
    return;
  }

  var callbacks = new Map();

  function randomId() {
    var id = new Uint32Array(1);
    do {
      window.crypto.getRandomValues(id);
    } while (callbacks.has(id[0]));
    return id[0];
  }

  // Registers a callback under a fresh random 32-bit identifier. A one-shot callback is forgotten
  // when it runs.
  function transformCallback(callback, once) {
    var id = randomId();
    callbacks.set(id, function (payload) {
      if (once) callbacks.delete(id);
      if (callback) callback(payload);
    });
    return id;
  }

  function runCallback(id, payload) {
    var callback = callbacks.get(id);
    if (callback) callback(payload);
  }

  function isBytes(value) {
    return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  }

  function toByteArray(value) {
    var view = value instanceof ArrayBuffer ? new Uint8Array(value) : new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return Array.from(view);
  }

  // Once a POST on the bridge scheme fails, every later call goes over the web view's message
  // channel for the rest of the page's life.
  var useMessageChannel = false;

  function postMessageCall(command, resolveId, rejectId, args, options) {
    var message = {
      command: command,
      resolve: resolveId,
      reject: rejectId,
      options: options || {},
      invokeKey: INVOKE_KEY,
    };
    if (isBytes(args)) message.bytes = toByteArray(args);
    else message.payload = args;
    // The message handler lives in the shell's own script world (framework/page/message_road.js),
    // which takes the call from this event and posts it.
    document.dispatchEvent(new CustomEvent(CALL_EVENT, { detail: JSON.stringify(message) }));
  }

  function readAnswer(response) {
    var type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
    if (type === 'application/json') return response.json();
    if (type === 'application/octet-stream') return response.arrayBuffer();
    return response.text();
  }

  function sendCall(command, resolveId, rejectId, args, options) {
    if (useMessageChannel) {
      postMessageCall(command, resolveId, rejectId, args, options);
      return;
    }
    var headers = new Headers((options && options.headers) || {});
    headers.set('Content-Type', isBytes(args) ? 'application/octet-stream' : 'application/json');
    headers.set('Bridge-Resolve', String(resolveId));
    headers.set('Bridge-Reject', String(rejectId));
    headers.set('Bridge-Invoke-Key', INVOKE_KEY);
    window
      .fetch(IPC_ORIGIN + '/' + encodeURIComponent(command), {
        method: 'POST',
        body: isBytes(args) ? args : JSON.stringify(args === undefined ? {} : args),
        headers: headers,
      })
      .then(
        function (response) {
          var ok = response.headers.get('Bridge-Status') === 'ok';
          return readAnswer(response).then(function (payload) {
            runCallback(ok ? resolveId : rejectId, payload);
          });
        },
        function () {
          useMessageChannel = true;
          postMessageCall(command, resolveId, rejectId, args, options);
        },
      );
  }

  // Calls a command; the promise settles with its answer or rejects with the shell's failure text.
  function invoke(command, args, options) {
    return new Promise(function (resolve, reject) {
      var resolveId = transformCallback(function (payload) {
        callbacks.delete(rejectId);
        resolve(payload);
      }, true);
      var rejectId = transformCallback(function (payload) {
        callbacks.delete(resolveId);
        reject(payload);
      }, true);
      sendCall(command, resolveId, rejectId, args, options);
    });
  }

  // Ordered messages from the shell: a Channel passed as an argument reaches the shell as
  // "__CHANNEL__:<id>"; messages arrive numbered and are handed on in that order.
  function Channel(onmessage) {
    var self = this;
    var nextIndex = 0;
    var waiting = new Map();
    this.onmessage = onmessage || function () {};
    this.id = transformCallback(function (envelope) {
      waiting.set(envelope.index, envelope.message);
      while (waiting.has(nextIndex)) {
        var message = waiting.get(nextIndex);
        waiting.delete(nextIndex);
        nextIndex += 1;
        self.onmessage(message);
      }
    }, false);
  }
  Channel.prototype.toJSON = function () {
    return '__CHANNEL__:' + this.id;
  };

  function deliverChannelMessage(id, index, message) {
    runCallback(id, { index: index, message: message });
  }

  // A message too large to send inline waits in the shell until the page collects it.
  function fetchChannelMessage(id, index, dataId) {
    invoke('plugin:bridge|fetch_channel_data', null, { headers: { 'Bridge-Channel-Data': String(dataId) } }).then(
      function (message) {
        deliverChannelMessage(id, index, message);
      },
    );
  }

  // Events from the shell ("window:focus", "window:blur", and what plug-ins emit).
  var listeners = new Map();
  var nextListenerId = 1;

  function listen(event, handler) {
    var id = nextListenerId++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return invoke('plugin:event|listen', { event: event, handler: id }).then(
      function () {
        return function unlisten() {
          var forEvent = listeners.get(event);
          if (forEvent) forEvent.delete(id);
          return invoke('plugin:event|unlisten', { event: event, eventId: id }).catch(function () {});
        };
      },
      function (error) {
        listeners.get(event).delete(id);
        throw error;
      },
    );
  }

  function emit(event, payload) {
    return invoke('plugin:event|emit', { event: event, payload: payload });
  }

  function dispatchEvent(event, payload) {
    var forEvent = listeners.get(event);
    if (!forEvent) return;
    forEvent.forEach(function (handler, id) {
      try {
        handler({ event: event, id: id, payload: payload });
      } catch (error) {
        console.error(error);
      }
    });
  }

  // Elements marked with this attribute move the window when dragged, and maximise it on a double
  // click, like a title bar.
  document.addEventListener('mousedown', function (event) {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    if (!event.target.closest('[data-quarlent-drag-region]')) return;
    event.preventDefault();
    var command = event.detail === 2 ? 'plugin:window|internal_toggle_maximize' : 'plugin:window|start_dragging';
    invoke(command).catch(function () {});
  });

  // The page's Notification object shows desktop notifications through the notification facility.
  function DesktopNotification(title, options) {
    var body = options && options.body;
    invoke('plugin:notification|notify', { options: { title: String(title), body: body } }).catch(function () {});
  }
  DesktopNotification.permission = 'default';
  DesktopNotification.requestPermission = function () {
    return invoke('plugin:notification|request_permission').then(function (state) {
      DesktopNotification.permission = state;
      return state;
    });
  };
  invoke('plugin:notification|is_permission_granted').then(
    function (granted) {
      DesktopNotification.permission = granted ? 'granted' : 'default';
    },
    function () {},
  );
  Object.defineProperty(window, 'Notification', { value: DesktopNotification, configurable: true, writable: true });

  Object.defineProperty(window, '__QUARLENT_BRIDGE__', {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      Channel: Channel,
      listen: listen,
      emit: emit,
      // Called by the shell only.
      __settle: runCallback,
      __channelMessage: deliverChannelMessage,
      __fetchChannelMessage: fetchChannelMessage,
      __event: dispatchEvent,
    }),
  });
})();
