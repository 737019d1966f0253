// The slug of a new organization: a readable base from its name and a short random tail, so that
// two organizations of the same name still get different slugs.

const SLUG_BASE_LENGTH = 48;
const SLUG_TAIL_LENGTH = 4;
const SLUG_TAIL_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Lower-case ASCII letters and digits with single "-" between runs, at most 48 characters; "org" when empty. */
export function organizationSlugBase(name: string): string {
  const base = name
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, SLUG_BASE_LENGTH);
  return base === '' ? 'org' : base;
}

function randomTail(): string {
  const bytes = new Uint8Array(SLUG_TAIL_LENGTH);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (byte) => SLUG_TAIL_ALPHABET[byte % SLUG_TAIL_ALPHABET.length]).join('');
}

/** The slug base, "-" and four random characters of 0-9 and a-z. */
export function makeOrganizationSlug(name: string): string {
  return `${organizationSlugBase(name)}-${randomTail()}`;
}
