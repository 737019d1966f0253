import { describe, expect, it } from 'vitest';
import { makeOrganizationSlug, organizationSlugBase } from './organizationSlug';

describe('organization slugs', () => {
  it.each([
    { name: 'Café Niño & Co.', base: 'cafe-nino-co' },
    { name: '  --Acme   Labs--  ', base: 'acme-labs' },
    { name: '&&& ### !!!', base: 'org' },
    { name: '東京', base: 'org' },
    { name: 'ﬁne Ⅻ', base: 'fine-xii' },
    { name: 'a'.repeat(60), base: 'a'.repeat(48) },
    // A cut at 48 characters may leave a "-" at the end.
    { name: `${'a'.repeat(47)} b`, base: `${'a'.repeat(47)}-` },
  ])('"$name" has the base "$base"', ({ name, base }) => {
    expect(organizationSlugBase(name)).toBe(base);
  });

  it('ends in "-" and four random characters of 0-9 and a-z', () => {
    const slugs = Array.from({ length: 20 }, () => makeOrganizationSlug('Café Niño & Co.'));
    for (const slug of slugs) expect(slug).toMatch(/^cafe-nino-co-[0-9a-z]{4}$/);
    expect(new Set(slugs).size).toBeGreaterThan(1);
  });
});
