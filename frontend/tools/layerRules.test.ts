// @vitest-environment node
// The layer rules on a small tree that breaks each of them once, and on the web client itself.
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import tseslint from 'typescript-eslint';
import { describe, expect, it } from 'vitest';
import { layerConfig } from './layerRules.js';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const fixtureDir = join(frontendDir, 'tools', 'layerFixtures');

/**
 * Lints the TypeScript files under `root` with the layer rules alone; answers "file: rule" lines
 * of those rules (comments that name the project's other rules are not this test's business).
 */
async function layerProblems(root: string): Promise<string[]> {
  const eslint = new ESLint({
    cwd: root,
    overrideConfigFile: true,
    ignore: root === fixtureDir ? false : true,
    overrideConfig: [
      { ignores: ['node_modules/**', 'dist/**', 'tools/layerFixtures/**'] },
      { files: ['**/*.{ts,tsx}'], languageOptions: { parser: tseslint.parser }, linterOptions: { reportUnusedDisableDirectives: 'off' } },
      ...layerConfig(root),
    ],
  });
  const results = await eslint.lintFiles(['**/*.{ts,tsx}']);
  return results.flatMap((result) =>
    result.messages
      .filter((message) => message.ruleId?.startsWith('import-x/') === true || message.ruleId?.startsWith('layers/') === true)
      .map((message) => `${relative(root, result.filePath)}: ${message.ruleId ?? ''}`),
  );
}

describe('layer rules', () => {
  it('refuse each fault of the fixture tree and nothing else', async () => {
    expect((await layerProblems(fixtureDir)).sort()).toEqual([
      'apps/contracts.ts: layers/contracts-stay-light',
      'chat/deepDynamicImport.ts: import-x/no-restricted-paths',
      'chat/platformInside.ts: import-x/no-restricted-paths',
      'chat/usesLaterIndex.ts: import-x/no-restricted-paths',
      'chat/usesTestWorld.ts: import-x/no-restricted-paths',
      'platform/leak.ts: import-x/no-restricted-paths',
      'workspace/contracts.ts: layers/contracts-stay-light',
      'workspace/index.ts: import-x/avoid-re-export-all',
      'workspace/usesApp.ts: import-x/no-restricted-paths',
    ]);
  });

  // It lints every file of the web client, which takes minutes on a busy machine.
  it('pass on the web client', async () => {
    expect(await layerProblems(frontendDir)).toEqual([]);
  }, 600_000);
});
