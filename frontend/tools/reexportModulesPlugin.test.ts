// @vitest-environment node
// Which modules the build treats as having no side effect of their own: an index made only of
// re-exports. Marking any other module so would let the bundler drop code the page runs.
import { parseAst } from 'rollup/parseAst';
import { describe, expect, it } from 'vitest';
import { onlyReexports } from './reexportModulesPlugin';

describe('onlyReexports', () => {
  it.each([
    ['named re-exports', "export { a } from './a';\nexport { b as c, d } from './b';", true],
    ['a whole-module re-export', "export * from './a';\nexport * as b from './b';", true],
    ['an empty module', '', false],
    ['an import beside the re-exports', "import './styles';\nexport { a } from './a';", false],
    ['a re-export of an imported binding', "import { a } from './a';\nexport { a };", false],
    ['a declared export', "export { a } from './a';\nexport const b = 1;", false],
    ['a call at the top level', "export { a } from './a';\nregister();", false],
    ['a default export', "export { a } from './a';\nexport default 1;", false],
  ])('%s', (_case, code, expected) => {
    expect(onlyReexports(parseAst(code))).toBe(expected);
  });
});
