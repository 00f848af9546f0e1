#include "desktop/gtk_shell.h"

namespace zuvo::desktop {

// Each call goes out as one JSON text; the host answers with
// {"ok":true,"value":...} or {"ok":false,"error":"..."} and the error text
// becomes the rejection, exactly as the command wrote it.
const char* const kBridgeScript = R"JS((function () {
  'use strict';
  if (window.top !== window) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.zuvoHost;
  if (!channel || window.__ZUVO_HOST__) return;
  var post = channel.postMessage.bind(channel);
  function bytesToBase64(view) {
    var bytes = view instanceof ArrayBuffer ? new Uint8Array(view)
      : new Uint8Array(view.buffer, view.byteOffset, view.byteLength);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
  // One function settles every answer: a call makes no closure of its own.
  function settle(raw) {
    var answer = JSON.parse(raw);
    if (answer.ok) return answer.value;
    throw answer.error;
  }
  function invoke(cmd, args, options) {
    void options;
    var message;
    try {
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        message = JSON.stringify({ cmd: String(cmd), bytes: bytesToBase64(args) });
      } else {
        message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
      }
    } catch (error) {
      return Promise.reject(error);
    }
    return post(message).then(settle);
  }
  Object.defineProperty(window, '__ZUVO_HOST__', {
    value: Object.freeze({ invoke: invoke }),
    configurable: false, enumerable: false, writable: false
  });
})();)JS";

}  // namespace zuvo::desktop
