// A message compiled as the build compiles the text tables (tools/uiTextsPlugin.ts), for tests that
// add texts at run time or check a form of message the tables do not hold yet.
import { compileMessage } from '../tools/uiTextsPlugin';
import * as helpers from '../platform/i18n/compiledTexts';

export function compiledText(source: string): helpers.CompiledText | string {
  // The module the build writes imports the helpers under these one-letter names; the expression
  // is evaluated here as the bundler would place it in that module.
  // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the build's own output, not outside input
  const make = new Function('m', 'a', 'n', 'f', 'p', 's', `return ${compileMessage(source)};`) as (...parts: unknown[]) => helpers.CompiledText | string;
  return make(helpers.message, helpers.argument, helpers.numberArgument, helpers.formatNumber, helpers.plural, helpers.select);
}
