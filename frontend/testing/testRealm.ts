// The unit tests run in the `vmForks` pool: a worker process runs many test files one after
// another, each in a fresh VM context whose global object is a new jsdom window, so the libraries
// load once per worker instead of once per file and no state passes from one file to the next.
// The runner lends that window some of Node's own globals (fetch and its classes, structuredClone,
// TextEncoder, the abort classes), and what they make belongs to Node's realm: a record read from
// an answer has another realm's Object.prototype, an encoded text another realm's Uint8Array, an
// abort reason another realm's Error. A browser page has one realm, and the product code relies on
// it (a record is plain when its prototype is Object.prototype), so this module makes those results
// this file's own, and lends the web platform globals that jsdom lacks (streams, subtle crypto).
// A file in the node environment keeps Node's globals as the runner gives them.
import { webcrypto } from 'node:crypto';
import * as perfHooks from 'node:perf_hooks';
import * as webStreams from 'node:stream/web';
import { clearImmediate, setImmediate } from 'node:timers';

type Constructor = new (...args: never[]) => object;

/** Whether this is a page's window whose lent functions make objects of another realm. */
function lentFromAnotherRealm(): boolean {
  return typeof window !== 'undefined' && typeof structuredClone === 'function' && Object.getPrototypeOf(structuredClone({})) !== Object.prototype;
}

function lend(name: string, value: unknown): void {
  if (!(name in globalThis)) Object.defineProperty(globalThis, name, { value, writable: true, configurable: true });
}

/** A typed array or ArrayBuffer of another realm, made anew from this realm's constructor of the same name. */
function ownBinary(value: object): object | null {
  const name = Object.prototype.toString.call(value).slice(8, -1);
  const own = (globalThis as unknown as Record<string, Constructor | undefined>)[name];
  if (name === 'ArrayBuffer' && typeof own === 'function') return (value as ArrayBuffer).slice(0);
  if (ArrayBuffer.isView(value) && !(value instanceof DataView) && typeof own === 'function') {
    return new (own as unknown as new (source: ArrayLike<number>) => object)(value as unknown as ArrayLike<number>);
  }
  return null;
}

/**
 * The value with its plain objects, arrays, dates, maps, sets and binary data made anew in this
 * realm (shared and circular references kept); anything else is passed on as it is.
 */
export function intoThisRealm<T>(value: T, made = new Map<unknown, unknown>()): T {
  if (typeof value !== 'object' || value === null) return value;
  if (made.has(value)) return made.get(value) as T;
  const tag = Object.prototype.toString.call(value);
  let copy: unknown;
  if (Array.isArray(value)) {
    const list: unknown[] = [];
    made.set(value, list);
    for (const item of value) list.push(intoThisRealm(item, made));
    return list as T;
  }
  if (tag === '[object Object]' && Object.getPrototypeOf(Object.getPrototypeOf(value) as object) === null) {
    const record: Record<string, unknown> = {};
    made.set(value, record);
    for (const [key, field] of Object.entries(value)) record[key] = intoThisRealm(field, made);
    return record as T;
  }
  if (tag === '[object Date]') copy = new Date((value as unknown as Date).getTime());
  else if (tag === '[object Map]') {
    const map = new Map<unknown, unknown>();
    made.set(value, map);
    for (const [key, entry] of value as unknown as Map<unknown, unknown>) map.set(intoThisRealm(key, made), intoThisRealm(entry, made));
    return map as T;
  } else if (tag === '[object Set]') {
    const set = new Set<unknown>();
    made.set(value, set);
    for (const entry of value as unknown as Set<unknown>) set.add(intoThisRealm(entry, made));
    return set as T;
  } else copy = ownBinary(value) ?? value;
  made.set(value, copy);
  return copy as T;
}

export function makeLentGlobalsThisRealms(): void {
  // Web platform globals of Node that jsdom does not have.
  for (const [name, value] of Object.entries(webStreams)) lend(name, value);
  for (const name of ['PerformanceObserver', 'PerformanceObserverEntryList', 'PerformanceEntry', 'PerformanceMark', 'PerformanceMeasure', 'PerformanceResourceTiming'] as const) {
    lend(name, perfHooks[name]);
  }
  lend('setImmediate', setImmediate);
  lend('clearImmediate', clearImmediate);
  lend('CryptoKey', webcrypto.CryptoKey);
  if ((globalThis.crypto as Partial<Crypto> | undefined)?.subtle === undefined) {
    Object.defineProperty(globalThis, 'crypto', { value: webcrypto, writable: true, configurable: true });
  }
  if (!lentFromAnotherRealm()) return;

  const nodeStructuredClone = globalThis.structuredClone;
  globalThis.structuredClone = (value, options) => intoThisRealm(nodeStructuredClone(value, options));

  // Bodies read as JSON are parsed by this realm's JSON. The classes are Node's and shared by the
  // files a worker runs one after another; each file sets its own realm's reader before it starts.
  // (The runner's Request extends Node's.)
  for (const body of [Response.prototype, Object.getPrototypeOf(Request.prototype) as Body]) {
    Object.defineProperty(body, 'json', {
      value: function json(this: Body) {
        return this.text().then((text) => JSON.parse(text) as unknown);
      },
      writable: true,
      configurable: true,
    });
  }

  const NodeTextEncoder = globalThis.TextEncoder;
  globalThis.TextEncoder = class TextEncoder extends NodeTextEncoder {
    override encode(input?: string): Uint8Array<ArrayBuffer> {
      return new Uint8Array(super.encode(input));
    }
  };

  const NodeAbortController = globalThis.AbortController;
  globalThis.AbortController = class AbortController extends NodeAbortController {
    override abort(reason: unknown = new DOMException('This operation was aborted', 'AbortError')): void {
      super.abort(reason);
    }
  };
}
