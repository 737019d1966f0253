// Lets the bundler leave out what an area's index re-exports but the page never uses. Each area
// offers its parts through an index that only re-exports them (`export { x } from './x'`); to the
// bundler an imported module is evaluated with its imports, so every module an index names was
// evaluated with the index, and the side effects of the modules it imports kept, even when nothing
// of it is used: the texts a module names are added to the page in such a side effect, so an
// index reached from the start carried the texts of on-demand views. An index has no side effect of
// its own, and saying so (as a package's "sideEffects": false does) makes the bundler evaluate a
// re-exported module only where something of it is used. Only modules made of re-exports alone
// are marked; any other statement keeps a module as it is.
import type { Plugin } from 'vite';

/** The top-level statements of a module as the bundler's parser gives them. */
interface ProgramNode {
  readonly body: readonly { readonly type: string; readonly source?: unknown }[];
}

/** Whether the module's every statement re-exports from another module (and it has at least one). */
export function onlyReexports(program: ProgramNode): boolean {
  return (
    program.body.length > 0 &&
    program.body.every(
      (statement) =>
        statement.type === 'ExportAllDeclaration' ||
        (statement.type === 'ExportNamedDeclaration' && statement.source !== null && statement.source !== undefined),
    )
  );
}

export function reexportModulesPlugin(): Plugin {
  return {
    name: 'quarlent-reexport-modules',
    apply: 'build',
    transform(code, id) {
      if (id.startsWith('\0') || id.includes('/node_modules/') || !/\.[cm]?[jt]sx?(?:\?|$)/.test(id)) return null;
      // Cheap first look: an index starts its code with "export".
      if (!/^\s*(?:\/\/[^\n]*\n\s*|\/\*[\s\S]*?\*\/\s*)*export\b/.test(code)) return null;
      return onlyReexports(this.parse(code)) ? { code, map: null, moduleSideEffects: false } : null;
    },
  };
}
