// @vitest-environment node
// Which English namespaces a module brings along: the build adds a namespace's texts to the code
// that names it, so a namespace named in a form the plugin does not see would draw raw keys.
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { I18N_NAMESPACES } from '../platform/i18n/texts';
import { PRODUCT_FOLDERS } from './layerRules.js';
import { namespacesNamedIn } from './uiTextsPlugin';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..');

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) && !entry.name.endsWith('.d.ts') ? [path] : [];
  });
}

describe('namespacesNamedIn', () => {
  it.each([
    ["const { t } = useTexts('settings');", ['settings']],
    ['const t = fixedTexts( "members", language);', ['members']],
    ["useTranslation('auth', { i18n })", ['auth']],
    ["i18n.exists(key, { ns: 'chat', lng })", ['chat']],
    ["t('projects:access.levels.edit')", ['projects']],
    ['t(`sessions:toasts.${name}`)', ['sessions']],
    ["useTexts('sidebar'); t('chat:send')", ['chat', 'sidebar']],
    // Always present, so never brought along.
    ["useTexts('common'); t('errors:UNKNOWN')", []],
    // The same words that are no namespace: a route, an identifier, a longer name.
    ["routePath('sessions'); const id = 'members'; usedTexts('auth'); useTexts('settingsPage')", []],
  ])('%s', (code, expected) => {
    expect(namespacesNamedIn(code, I18N_NAMESPACES)).toEqual(expected);
  });

  it('sees every namespace the product code reads: texts are taken only by a namespace written out', () => {
    const unseen = PRODUCT_FOLDERS.flatMap((folder) => sourceFiles(join(frontendDir, folder)))
      .filter((file) => !file.startsWith(join(frontendDir, 'platform', 'i18n')))
      .flatMap((file) => {
        const code = readFileSync(file, 'utf8');
        const calls = [...code.matchAll(/\b(?:useTexts|fixedTexts|useTranslation)\(\s*([^)\s])/g)].filter((match) => !/['"`]/.test(match[1] ?? ''));
        // A call with type arguments, or a namespace from a variable.
        const other = /(?<!typeof )\b(?:useTexts|fixedTexts|useTranslation)<|\bgetFixedT\(|\bns:\s*[^'"`\s]/.test(code);
        return calls.length > 0 || other ? [relative(frontendDir, file)] : [];
      });
    expect(unseen).toEqual([]);
  });
});
