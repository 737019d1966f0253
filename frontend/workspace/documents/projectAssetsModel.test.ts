import { describe, expect, it } from 'vitest';
import { isProjectAssetFileName, projectAssetContentUrl } from './projectAssetsClient';
import { assetCallText, assetTypeAndSize, splitAssetFiles } from './projectAssetsModel';

describe('asset file names', () => {
  it.each([
    ['logo.PNG', true],
    ['photo.jpeg', true],
    ['a.b.JPG', true],
    ['anim.gif', true],
    ['pic.webp', true],
    ['png', false],
    ['notes.txt', false],
    ['image.svg', false],
    ['.png', true],
  ])('%s accepted: %s', (name, accepted) => {
    expect(isProjectAssetFileName(name)).toBe(accepted);
  });

  it('splits a choice into the accepted files and the count skipped', () => {
    const { accepted, skipped } = splitAssetFiles([{ name: 'logo.PNG' }, { name: 'notes.txt' }, { name: 'photo.jpeg' }, { name: 'png' }]);
    expect(accepted.map((file) => file.name)).toEqual(['logo.PNG', 'photo.jpeg']);
    expect(skipped).toBe(2);
  });
});

describe('what a card shows and copies', () => {
  it.each([
    ['a plain path', 'assets/logo.png', 'useAsset("assets/logo.png")'],
    ['quotes and backslashes escaped as JSON', 'a "b"\\c.png', 'useAsset("a \\"b\\"\\\\c.png")'],
    ['a line break escaped', 'x\ny.png', 'useAsset("x\\ny.png")'],
  ])('%s', (_name, path, call) => {
    expect(assetCallText(path)).toBe(call);
  });

  it.each([
    [1023, 'image/png', 'PNG · 1023 B'],
    [1024, 'image/jpeg', 'JPEG · 1.0 KB'],
    [1536, 'image/webp', 'WEBP · 1.5 KB'],
    [1024 * 1024 - 1, 'image/gif', 'GIF · 1024.0 KB'],
    [5 * 1024 * 1024, 'image/png', 'PNG · 5.0 MB'],
    [3000 * 1024 * 1024, 'image/png', 'PNG · 3000.0 MB'],
  ])('%d bytes of %s: %s', (bytes, contentType, text) => {
    expect(assetTypeAndSize({ bytes, contentType })).toBe(text);
  });

  it('gives a changed image a new content address, past the browser cache', () => {
    const before = projectAssetContentUrl('p 1', { id: 'a1', etag: '"0123456789abcdefXYZ"' });
    const after = projectAssetContentUrl('p 1', { id: 'a1', etag: '"fedcba9876543210XYZ"' });
    expect(before).toMatch(/projects\/p%201\/assets\/a1\/content\?v=%220123456789abcde$/);
    expect(after).not.toBe(before);
  });
});
