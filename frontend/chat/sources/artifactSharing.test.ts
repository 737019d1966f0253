import { describe, expect, it } from 'vitest';
import { isInAppPath, readSharedArtifactView } from './artifactSharing';

describe('the "Open in Quarlent" path of a public page', () => {
  it.each([
    ['/chats/c1', true],
    ['/', true],
    ['//evil.example/x', false],
    ['/\\evil.example', false],
    ['https://evil.example', false],
    ['javascript:alert(1)', false],
    ['chats/c1', false],
    ['/chats/\nc1', false],
  ])('%j is linked: %s', (path, linked) => {
    expect(isInAppPath(path)).toBe(linked);
    const view = readSharedArtifactView({ title: 'T', html: '<p>x</p>', access: 'public', publisher: { organizationName: 'N' }, openInQuarlentPath: path });
    expect(view?.openInQuarlentPath).toBe(linked ? path : undefined);
  });
});
