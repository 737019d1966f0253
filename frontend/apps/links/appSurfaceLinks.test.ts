import { describe, expect, it } from 'vitest';
import { chatAppSurfaceHref, projectAppSurfacePath } from './appSurfaceLinks';

describe('App surface links', () => {
  it('percent-encodes App references in links', () => {
    expect(chatAppSurfaceHref('c/1', 'aa:5')).toBe('/chats/c%2F1?surface=app:aa%3A5');
    expect(projectAppSurfacePath('p1', '5')).toBe('/projects/p1?surface=app:aa%3A5');
    expect(projectAppSurfacePath('p1', 'aa:5')).toBe('/projects/p1?surface=app:aa%3A5');
  });
});
