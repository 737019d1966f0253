import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { layerConfig } from './tools/layerRules.js';

export default tseslint.config(
  // The layer fixtures break the rules on purpose; their test lints them.
  { ignores: ['dist/**', 'node_modules/**', 'tools/layerFixtures/**'] },
  js.configs.recommended,
  ...tseslint.configs.strictTypeChecked,
  {
    languageOptions: {
      ecmaVersion: 2022,
      globals: { ...globals.browser },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
      '@typescript-eslint/no-confusing-void-expression': ['error', { ignoreArrowShorthand: true }],
      // Server records and shell answers are read one way: with the platform's record readers.
      'no-restricted-imports': [
        'error',
        { patterns: [{ group: ['zod', 'zod/*'], message: "Read records with the platform's record readers (platform/records/recordReaders.ts)." }] },
      ],
      // A component takes its function's name. An assigned displayName is a statement the bundler
      // must keep, and with it the component, in every chunk that imports its module.
      'no-restricted-syntax': [
        'error',
        {
          selector: "AssignmentExpression[left.type='MemberExpression'][left.property.name='displayName']",
          message: 'Name the component function instead: an assigned displayName keeps the component in every bundle.',
        },
        // A store or view that reads again when the window regains focus or the network returns does
        // it through the kit: a resource's `invalidatedBy.events`, else `followPageReloads`.
        {
          selector: "CallExpression[callee.object.name='window'][callee.property.name='addEventListener'][arguments.0.value=/^(focus|online)$/]",
          message: "Reload on focus or on the network's return through a resource's page events or followPageReloads (platform/cache/pageReloads.ts).",
        },
      ],
    },
  },
  ...layerConfig(import.meta.dirname),
  {
    files: ['**/*.{js,mjs}', 'testing/**', 'e2e/**', 'dev/**', '*.config.ts', 'tools/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['**/*.test.{ts,tsx}', 'e2e/**'],
    rules: { '@typescript-eslint/no-non-null-assertion': 'off' },
  },
  {
    files: ['**/*.{js,mjs}'],
    ...tseslint.configs.disableTypeChecked,
  },
);
