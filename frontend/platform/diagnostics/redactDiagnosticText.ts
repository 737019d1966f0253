// Redaction of texts that leave the device with a feedback report. It errs on the side of removing
// too much: a credential that survives here is sent to whoever reads the report.
//
// Each form of secret is one pass over the text that only moves forward: a pass looks at a place
// only where its form can start (a key word, a quote, the start of a run of name characters), and
// when a try fails it goes on after everything that try read which no later try could read
// differently. So the work grows with the length of the text, however the text is made: a text of
// megabytes that the server sent costs a few passes, not a frozen page. Letter case is compared in
// ASCII only, as the forms are ASCII.

/** What stands in a text for a credential removed from it. */
export const REDACTED_TEXT = '[redacted]';
const REDACTED = REDACTED_TEXT;

export interface RedactionOptions {
  /**
   * The text was cut at its end: a secret form that runs into the end is redacted although its
   * closing part (a quote, an "@", enough characters) was cut off, so no part of a secret shows.
   */
  cutAtEnd?: boolean;
}

const BACKSLASH = 0x5c;
const EQUALS = 0x3d;
const COLON = 0x3a;
const SLASH = 0x2f;
const AT = 0x40;
const DOUBLE_QUOTE = 0x22;
const SINGLE_QUOTE = 0x27;

const isLetter = (code: number) => (code >= 0x41 && code <= 0x5a) || (code >= 0x61 && code <= 0x7a);
const isDigit = (code: number) => code >= 0x30 && code <= 0x39;
/** A character of `\w`: what a word boundary is measured by. */
const isWordCharacter = (code: number) => isLetter(code) || isDigit(code) || code === 0x5f;
/** White space as JavaScript's `\s` has it. */
function isSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  return (
    code === 0xa0 || code === 0x1680 || (code >= 0x2000 && code <= 0x200a) || code === 0x2028 || code === 0x2029 || code === 0x202f || code === 0x205f || code === 0x3000 || code === 0xfeff
  );
}
const isLineEnd = (code: number) => code === 0x0a || code === 0x0d || code === 0x2028 || code === 0x2029;
/** A test of ASCII letters, digits and the given characters, by a table of the ASCII range. */
function isOneOf(characters: string): (code: number) => boolean {
  const table = new Uint8Array(128);
  for (let code = 0; code < 128; code += 1) table[code] = isLetter(code) || isDigit(code) || characters.includes(String.fromCharCode(code)) ? 1 : 0;
  return (code) => code < 128 && table[code] === 1;
}

/** Bearer credentials, base64 ones with "+", "/" and "=" included. */
const isBearerCharacter = isOneOf('._~+/-');
const isBase64Character = isOneOf('+/');
/** The characters of a token after a service's fixed prefix, and of a key name before "=". */
const isNameCharacter = isOneOf('_-');
/** A key name inside quotes, as JSON text has it. */
const isQuotedNameCharacter = isOneOf('_.-');
const isSchemeCharacter = isOneOf('+.-');
const isAssignedValueCharacter = isOneOf('._~+/=-');
const isUserCharacter = (code: number) => code !== SLASH && code !== COLON && code !== AT && !isSpace(code);
const isPasswordCharacter = (code: number) => code !== SLASH && code !== AT && !isSpace(code);

/** Whether the text holds `word` (lower-case ASCII) at `at`, in any letter case. */
function holdsAt(text: string, at: number, word: string): boolean {
  if (at < 0 || at + word.length > text.length) return false;
  for (let offset = 0; offset < word.length; offset += 1) {
    const code = text.charCodeAt(at + offset);
    const lower = code >= 0x41 && code <= 0x5a ? code + 0x20 : code;
    if (lower !== word.charCodeAt(offset)) return false;
  }
  return true;
}

/** Whether the text holds `word` at `at` exactly as written. */
function holdsExactlyAt(text: string, at: number, word: string): boolean {
  if (at + word.length > text.length) return false;
  for (let offset = 0; offset < word.length; offset += 1) if (text.charCodeAt(at + offset) !== word.charCodeAt(offset)) return false;
  return true;
}

/** Whether a word starts at `at`: a word character there and none before it. */
const startsWord = (text: string, at: number) => isWordCharacter(text.charCodeAt(at)) && !isWordCharacter(text.charCodeAt(at - 1));
/** Whether a word boundary lies before `at`, as `\b` has it. */
const boundaryBefore = (text: string, at: number) => isWordCharacter(text.charCodeAt(at - 1)) !== isWordCharacter(text.charCodeAt(at));

/** The end of the run of characters that `is` accepts, from `at`. */
function runEnd(text: string, at: number, is: (code: number) => boolean): number {
  let end = at;
  while (end < text.length && is(text.charCodeAt(end))) end += 1;
  return end;
}

/** The first of the words (lower-case ASCII) that the text holds at `at`, in any letter case. */
const wordAt = (text: string, at: number, words: readonly string[]) => words.find((word) => holdsAt(text, at, word)) ?? null;

/** Whether text[start, end) ends with one of the words, in any letter case. */
const endsWithWord = (text: string, start: number, end: number, words: readonly string[]) =>
  words.some((word) => end - word.length >= start && holdsAt(text, end - word.length, word));

/** Whether text[start, end) holds one of the words anywhere, in any letter case. */
function holdsWord(text: string, start: number, end: number, words: readonly string[]): boolean {
  for (let at = start; at < end; at += 1) {
    for (const word of words) if (at + word.length <= end && holdsAt(text, at, word)) return true;
  }
  return false;
}

const API_KEY = ['apikey', 'api_key', 'api-key'];
/** Key names that hold secrets, also at the end of longer names such as accessToken or x-api-key. */
const SECRET_KEYS = ['token', 'secret', ...API_KEY];
const PASSWORD_KEYS = ['password', 'passwd'];
/** Quoted key names that hold secrets anywhere in them: "set-auth-token", "Authorization". */
const QUOTED_SECRET_KEYS = ['token', 'secret', 'password', 'passwd', ...API_KEY, 'cookie', 'authorization', 'credential'];

/** A found secret form: text[start, end) is written as `replacement`. */
interface Found {
  start: number;
  end: number;
  replacement: string;
}

/** What a try at one place gives: a form, or where the next try may start. */
type Tried = Found | { next: number };

/** A pass of one form: tries it where `startsAt` says it may start, and answers the text with every form found replaced. */
function pass(text: string, startsAt: (at: number) => boolean, tryAt: (at: number) => Tried | null): string {
  const parts: string[] = [];
  let copied = 0;
  for (let at = 0; at < text.length; ) {
    const tried = startsAt(at) ? tryAt(at) : null;
    if (tried === null) {
      at += 1;
    } else if ('next' in tried) {
      at = Math.max(at + 1, tried.next);
    } else {
      parts.push(text.slice(copied, tried.start), tried.replacement);
      copied = tried.end;
      at = tried.end;
    }
  }
  if (copied === 0) return text;
  parts.push(text.slice(copied));
  return parts.join('');
}

/** "Bearer" and its credential. */
function redactBearer(text: string): string {
  return pass(
    text,
    (at) => startsWord(text, at) && holdsAt(text, at, 'bearer'),
    (at) => {
      const credential = runEnd(text, at + 6, isSpace);
      if (credential === at + 6) return null;
      const end = runEnd(text, credential, isBearerCharacter);
      if (end === credential) return null;
      return { start: at, end: runEnd(text, end, (code) => code === EQUALS), replacement: `Bearer ${REDACTED}` };
    },
  );
}

function looksLikeBasicCredential(encoded: string): boolean {
  try {
    return atob(encoded).includes(':');
  } catch {
    return false;
  }
}

/** "Basic" and base64 of "user:password"; a word that is not one stays. */
function redactBasic(text: string, cutAtEnd: boolean): string {
  return pass(
    text,
    (at) => startsWord(text, at) && holdsAt(text, at, 'basic'),
    (at) => {
      const encoded = runEnd(text, at + 5, isSpace);
      if (encoded === at + 5) return null;
      const characters = runEnd(text, encoded, isBase64Character);
      const end = runEnd(text, characters, (code) => code === EQUALS);
      if (end - characters > 2) return null;
      const redacted = { start: at, end, replacement: `Basic ${REDACTED}` };
      if (cutAtEnd && end === text.length && characters > encoded) return redacted;
      if (characters - encoded < 4) return null;
      return looksLikeBasicCredential(text.slice(encoded, end)) ? redacted : { next: end };
    },
  );
}

const TOKEN_PREFIXES = ['ghp_', 'gho_', 'ghs_', 'sk_'];
/** Characters a prefixed token has at least after its prefix. */
const PREFIXED_TOKEN_MINIMUM = 12;

/** Tokens of common services, known by their fixed prefixes; case-sensitive by design. */
function redactPrefixedTokens(text: string, cutAtEnd: boolean): string {
  return pass(
    text,
    (at) => startsWord(text, at),
    (at) => {
      const prefix = TOKEN_PREFIXES.find((candidate) => holdsExactlyAt(text, at, candidate));
      if (prefix === undefined) return null;
      const end = runEnd(text, at + prefix.length, isNameCharacter);
      if (end - at - prefix.length >= PREFIXED_TOKEN_MINIMUM || (cutAtEnd && end === text.length)) return { start: at, end, replacement: REDACTED };
      // A later prefix inside this run has fewer characters after it still.
      return { next: end };
    },
  );
}

/** A cookie header: its whole value, to the end of the line. */
function redactCookieHeaders(text: string): string {
  return pass(
    text,
    (at) => boundaryBefore(text, at),
    (at) => {
      const name = wordAt(text, at, ['set-cookie', 'cookie']);
      if (name === null) return null;
      const colon = runEnd(text, at + name.length, isSpace);
      if (text.charCodeAt(colon) !== COLON) return null;
      const valueStart = runEnd(text, colon + 1, isSpace);
      let end: number;
      if (valueStart < text.length) {
        end = runEnd(text, valueStart, (code) => !isLineEnd(code));
      } else {
        // Only white space follows: its last character that ends no line is the value.
        end = valueStart;
        while (end > colon + 1 && isLineEnd(text.charCodeAt(end - 1))) end -= 1;
        if (end === colon + 1) return null;
      }
      return { start: at, end, replacement: `${text.slice(at, at + name.length)}: ${REDACTED}` };
    },
  );
}

/** User and password inside an address (scheme://user:password@host). */
function redactAddressCredentials(text: string, cutAtEnd: boolean): string {
  return pass(
    text,
    (at) => startsWord(text, at) && isLetter(text.charCodeAt(at)),
    (at) => {
      const schemeEnd = runEnd(text, at + 1, isSchemeCharacter);
      // A try at a later letter of the same scheme would read the same rest.
      const failed = { next: schemeEnd };
      if (!holdsExactlyAt(text, schemeEnd, '://')) return failed;
      const scheme = text.slice(at, schemeEnd + 3);
      const userEnd = runEnd(text, schemeEnd + 3, isUserCharacter);
      if (userEnd === schemeEnd + 3) return failed;
      if (cutAtEnd && userEnd === text.length) return { start: at, end: userEnd, replacement: `${scheme}${REDACTED}` };
      if (text.charCodeAt(userEnd) !== COLON) return failed;
      const passwordEnd = runEnd(text, userEnd + 1, isPasswordCharacter);
      if (cutAtEnd && passwordEnd === text.length) return { start: at, end: passwordEnd, replacement: `${scheme}${REDACTED}` };
      if (text.charCodeAt(passwordEnd) !== AT) return failed;
      return { start: at, end: passwordEnd + 1, replacement: `${scheme}${REDACTED}@` };
    },
  );
}

/**
 * How a quoted value that starts at `start` ends: after its closing quote; unclosed at the text's
 * end; or broken at a backslash that escapes a line end (or nothing).
 */
function quotedValue(text: string, start: number, quote: number): { outcome: 'closed' | 'unclosed' | 'broken'; end: number } {
  for (let index = start; index < text.length; index += 1) {
    const code = text.charCodeAt(index);
    if (code === quote) return { outcome: 'closed', end: index + 1 };
    if (code === BACKSLASH) {
      if (index + 1 === text.length) return { outcome: 'unclosed', end: text.length };
      if (isLineEnd(text.charCodeAt(index + 1))) return { outcome: 'broken', end: index };
      index += 1;
    }
  }
  return { outcome: 'unclosed', end: text.length };
}

const isQuote = (code: number) => code === DOUBLE_QUOTE || code === SINGLE_QUOTE;

/** A quoted key with a quoted value, as in a JSON text: "accessToken":"…". */
function redactQuotedAssignments(text: string, cutAtEnd: boolean): string {
  // Where a value of each quote failed, from its start to where it failed: a later value of the
  // same quote that opens inside was read by that one, escape by escape, and fails there too.
  const failedValues = new Map<number, { start: number; end: number }>();
  return pass(
    text,
    (at) => isQuote(text.charCodeAt(at)),
    (at) => {
      const quote = text.charCodeAt(at);
      const keyEnd = runEnd(text, at + 1, isQuotedNameCharacter);
      if (text.charCodeAt(keyEnd) !== quote || !holdsWord(text, at + 1, keyEnd, QUOTED_SECRET_KEYS)) return { next: keyEnd };
      const colon = runEnd(text, keyEnd + 1, isSpace);
      if (text.charCodeAt(colon) !== COLON) return null;
      const valueQuoteAt = runEnd(text, colon + 1, isSpace);
      const valueQuote = text.charCodeAt(valueQuoteAt);
      if (!isQuote(valueQuote)) return null;
      const valueStart = valueQuoteAt + 1;
      const failed = failedValues.get(valueQuote);
      if (failed !== undefined && valueStart > failed.start && valueStart <= failed.end) return null;
      const value = quotedValue(text, valueStart, valueQuote);
      const opening = text.slice(at, valueStart);
      if (value.outcome === 'closed') return { start: at, end: value.end, replacement: `${opening}${REDACTED}${String.fromCharCode(valueQuote)}` };
      if (value.outcome === 'unclosed' && cutAtEnd) return { start: at, end: value.end, replacement: `${opening}${REDACTED}` };
      failedValues.set(valueQuote, { start: valueStart, end: value.end });
      return null;
    },
  );
}

/** The character after a key name's assignment sign and the white space around it, or null when there is no sign. */
function assignedValueStart(text: string, keyEnd: number): number | null {
  const sign = runEnd(text, keyEnd, isSpace);
  const code = text.charCodeAt(sign);
  if (code !== COLON && code !== EQUALS) return null;
  return runEnd(text, sign + 1, isSpace);
}

/**
 * A pass over key names: `valueEnd` is given where a name that ends with one of the words starts
 * its value, and answers where the value ends, or null when it is not one.
 */
function redactAssignments(text: string, words: readonly string[], valueEnd: (valueStart: number) => number | null): string {
  return pass(
    text,
    (at) => isNameCharacter(text.charCodeAt(at)) && boundaryBefore(text, at),
    (at) => {
      // A later start inside the same name ends at the same place and holds the same value.
      const keyEnd = runEnd(text, at, isNameCharacter);
      const failed = { next: keyEnd };
      if (!endsWithWord(text, at, keyEnd, words)) return failed;
      const valueStart = assignedValueStart(text, keyEnd);
      if (valueStart === null) return failed;
      const end = valueEnd(valueStart);
      return end === null ? failed : { start: at, end, replacement: `${text.slice(at, keyEnd)}=${REDACTED}` };
    },
  );
}

/** Characters a token-like value has at least. */
const ASSIGNED_VALUE_MINIMUM = 8;

/** key=value or key: value with a token-like value of at least 8 characters. */
function redactSecretAssignments(text: string, cutAtEnd: boolean): string {
  return redactAssignments(text, SECRET_KEYS, (valueStart) => {
    if (valueStart === text.length) return null;
    const opened = isQuote(text.charCodeAt(valueStart)) ? valueStart + 1 : valueStart;
    const end = runEnd(text, opened, isAssignedValueCharacter);
    if (cutAtEnd && end === text.length) return end;
    if (end - opened < ASSIGNED_VALUE_MINIMUM) return null;
    return isQuote(text.charCodeAt(end)) ? end + 1 : end;
  });
}

/** password=value of any length: a quoted value or the run up to the next white space. */
function redactPasswordAssignments(text: string, cutAtEnd: boolean): string {
  // The next quote of each kind from where it was last looked for: each quote is looked for once.
  const nextQuotes = new Map<number, { from: number; at: number }>();
  const nextQuote = (quote: number, from: number) => {
    const known = nextQuotes.get(quote);
    if (known !== undefined && from >= known.from && (known.at === -1 || known.at >= from)) return known.at;
    const at = text.indexOf(String.fromCharCode(quote), from);
    nextQuotes.set(quote, { from, at });
    return at;
  };
  return redactAssignments(text, PASSWORD_KEYS, (valueStart) => {
    if (valueStart === text.length) return null;
    const code = text.charCodeAt(valueStart);
    if (isQuote(code)) {
      const closing = nextQuote(code, valueStart + 1);
      if (closing !== -1) return closing + 1;
      if (cutAtEnd) return text.length;
    }
    return runEnd(text, valueStart, (character) => !isSpace(character));
  });
}

/**
 * The text with bearer and basic credentials, known token forms, cookies and secret assignments
 * removed, in a fixed number of passes that each read the text once.
 */
export function redactDiagnosticText(text: string, options: RedactionOptions = {}): string {
  const cutAtEnd = options.cutAtEnd ?? false;
  let redacted = redactBearer(text);
  redacted = redactBasic(redacted, cutAtEnd);
  redacted = redactPrefixedTokens(redacted, cutAtEnd);
  redacted = redactCookieHeaders(redacted);
  redacted = redactAddressCredentials(redacted, cutAtEnd);
  redacted = redactQuotedAssignments(redacted, cutAtEnd);
  redacted = redactSecretAssignments(redacted, cutAtEnd);
  return redactPasswordAssignments(redacted, cutAtEnd);
}
