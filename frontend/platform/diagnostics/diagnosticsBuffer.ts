// The last failed requests and console errors and warnings of the page, kept in memory for
// feedback reports. Texts are redacted before they are stored; nothing is sent from here.
import { redactDiagnosticText } from './redactDiagnosticText';

export interface ConsoleDiagnosticEntry {
  kind: 'console';
  level: 'error' | 'warn';
  message: string;
  timestamp: string;
}

export interface NetworkDiagnosticEntry {
  kind: 'network';
  method: string;
  url: string;
  /** The status of an answer that was not a success, or null when no answer came. */
  status: number | null;
  timestamp: string;
}

export type DiagnosticEntry = ConsoleDiagnosticEntry | NetworkDiagnosticEntry;

/** Entries kept per list; the oldest is dropped first. */
export const DIAGNOSTIC_LIST_LIMIT = 20;
/** Characters kept of a console message, before its redaction and the ellipsis. */
export const DIAGNOSTIC_MESSAGE_LIMIT = 500;

export interface DiagnosticsTarget {
  fetch: typeof fetch;
  console: Pick<Console, 'error' | 'warn'>;
}

export interface DiagnosticsBuffer {
  snapshot(): DiagnosticEntry[];
}

function pushBounded<T>(list: T[], entry: T): void {
  list.push(entry);
  if (list.length > DIAGNOSTIC_LIST_LIMIT) list.splice(0, list.length - DIAGNOSTIC_LIST_LIMIT);
}

function argumentText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value instanceof Error) return `${value.name}: ${value.message}`;
  try {
    // undefined for values JSON cannot show (undefined, functions, symbols).
    const json = JSON.stringify(value) as string | undefined;
    if (json !== undefined) return json;
  } catch {
    // Circular structures and BigInt values fall through to the plain conversion.
  }
  return String(value);
}

/**
 * The message cut to its limit, then redacted: only what is kept is read, so a message of megabytes
 * costs no more than a short one. A secret that the cut splits is redacted from what is kept.
 */
function consoleMessage(args: unknown[]): string {
  const text = args.map(argumentText).join(' ');
  if (text.length <= DIAGNOSTIC_MESSAGE_LIMIT) return redactDiagnosticText(text);
  return `${redactDiagnosticText(text.slice(0, DIAGNOSTIC_MESSAGE_LIMIT), { cutAtEnd: true })}…`;
}

function requestMethod(input: Parameters<typeof fetch>[0], init?: RequestInit): string {
  if (init?.method) return init.method.toUpperCase();
  if (typeof input === 'object' && !(input instanceof URL)) return input.method.toUpperCase();
  return 'GET';
}

function requestUrl(input: Parameters<typeof fetch>[0]): string {
  if (typeof input === 'string') return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

function withoutQuery(url: string): string {
  const query = url.indexOf('?');
  return query === -1 ? url : url.slice(0, query);
}

/**
 * Puts recorders in front of the target's fetch and console error and warning outputs. What they
 * pass on is unchanged: callers and the console see what they always saw.
 */
export function createDiagnosticsBuffer(target: DiagnosticsTarget, now: () => Date = () => new Date()): DiagnosticsBuffer {
  const consoleEntries: ConsoleDiagnosticEntry[] = [];
  const networkEntries: NetworkDiagnosticEntry[] = [];

  const recordNetwork = (method: string, url: string, status: number | null) => {
    pushBounded(networkEntries, {
      kind: 'network',
      method,
      url: redactDiagnosticText(withoutQuery(url)),
      status,
      timestamp: now().toISOString(),
    });
  };

  const keptFetch = target.fetch;
  target.fetch = async (input, init) => {
    const method = requestMethod(input, init);
    const url = requestUrl(input);
    let response: Response;
    try {
      response = await keptFetch(input, init);
    } catch (failure) {
      recordNetwork(method, url, null);
      throw failure;
    }
    if (response.status < 200 || response.status > 299) recordNetwork(method, url, response.status);
    return response;
  };

  for (const level of ['error', 'warn'] as const) {
    const keptOutput = target.console[level];
    target.console[level] = (...args: unknown[]) => {
      pushBounded(consoleEntries, { kind: 'console', level, message: consoleMessage(args), timestamp: now().toISOString() });
      keptOutput.apply(target.console, args);
    };
  }

  return { snapshot: () => [...consoleEntries, ...networkEntries] };
}

let pageBuffer: DiagnosticsBuffer | null = null;

/** Installs the page's recorders on the global fetch and console; later calls do nothing. */
export function installDiagnosticsBuffer(): void {
  if (pageBuffer) return;
  pageBuffer = createDiagnosticsBuffer({
    get fetch() {
      return globalThis.fetch;
    },
    set fetch(value) {
      globalThis.fetch = value;
    },
    console: globalThis.console,
  });
}

/** What the page recorded since it started: console entries, then network entries, oldest first. */
export function diagnosticsSnapshot(): DiagnosticEntry[] {
  return pageBuffer ? pageBuffer.snapshot() : [];
}
