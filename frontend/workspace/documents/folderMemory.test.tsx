import { render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { preferredDocumentFolder, rememberDocumentFolder, rememberedFolderKey, useRememberedDocumentFolder } from './folderMemory';

function View({ projectId, folder, active = true }: { projectId: string; folder: string; active?: boolean }) {
  useRememberedDocumentFolder(projectId, folder, active);
  return null;
}

const stored = (projectId: string) => JSON.parse(sessionStorage.getItem(rememberedFolderKey(projectId)) ?? 'null') as unknown;
const folders = (...paths: string[]) => paths.map((path) => ({ path }));

afterEach(() => sessionStorage.clear());

describe('the remembered document folder', () => {
  it('keeps the ten most recent folders, most recent first, the root included', () => {
    for (let index = 0; index < 12; index += 1) rememberDocumentFolder('p1', `f${String(index)}`);
    rememberDocumentFolder('p1', 'f5');
    rememberDocumentFolder('p1', '');
    expect(stored('p1')).toEqual(['', 'f5', 'f11', 'f10', 'f9', 'f8', 'f7', 'f6', 'f4', 'f3']);
  });

  it('proposes a mounted view’s folder first, then the stored ones that still exist, else the root', () => {
    sessionStorage.setItem(rememberedFolderKey('p1'), JSON.stringify(['Gone', 7, 'Reports']));
    expect(preferredDocumentFolder('p1', folders('Reports'))).toBe('Reports');
    expect(preferredDocumentFolder('p1', folders())).toBe('');
    const view = render(<View projectId="p1" folder="Invoices" />);
    expect(preferredDocumentFolder('p1', folders('Reports', 'Invoices'))).toBe('Invoices');
    view.rerender(<View projectId="p1" folder="Invoices" active={false} />);
    expect(preferredDocumentFolder('p1', folders('Reports'))).toBe('Reports');
    view.unmount();
    expect(stored('p1')).toEqual(['Invoices', 'Gone', 'Reports']);
  });

  it('reads a malformed stored value as empty', () => {
    sessionStorage.setItem(rememberedFolderKey('p1'), '{not json');
    expect(preferredDocumentFolder('p1', folders('A'))).toBe('');
    sessionStorage.setItem(rememberedFolderKey('p1'), '{"a":1}');
    rememberDocumentFolder('p1', 'A');
    expect(stored('p1')).toEqual(['A']);
  });
});
