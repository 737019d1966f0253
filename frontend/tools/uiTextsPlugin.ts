// Compiles the interface texts at build time. Each language's tables (platform/i18n/texts/<language>)
// reach the page as the module "virtual:ui-texts/<language>", in which every ICU message is already
// a plain string (no arguments) or a function of its values over the helpers of
// platform/i18n/compiledTexts.ts; the page then carries no message parser and parses nothing. A
// message that is not valid ICU, or uses a form the helpers do not format, fails the build.
import { TYPE, parse, type MessageFormatElement } from '@formatjs/icu-messageformat-parser';
import { createJiti } from 'jiti';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

export const UI_TEXTS_MODULE_PREFIX = 'virtual:ui-texts/';
const RESOLVED_PREFIX = `\0${UI_TEXTS_MODULE_PREFIX}`;
const LANGUAGES = ['en', 'es', 'pt', 'it'] as const;

const frontendRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
const TEXTS_FOLDER = join(frontendRoot, 'platform', 'i18n', 'texts');
const HELPERS_MODULE = join(frontendRoot, 'platform', 'i18n', 'compiledTexts.ts');

interface SourceTree {
  readonly [key: string]: string | SourceTree;
}

const quote = (text: string) => JSON.stringify(text);

/**
 * The JavaScript expression of the elements' text. `values` and `locale` name the function's
 * parameters; `pound` is the expression "#" stands for (the innermost plural's value), or null
 * outside a plural and inside a select, where "#" shows nothing.
 */
function elementsExpression(elements: readonly MessageFormatElement[], pound: string | null, depth: number, where: string): string {
  const parts = elements.map((element): string => {
    switch (element.type) {
      case TYPE.literal:
        return quote(element.value);
      case TYPE.pound:
        return pound === null ? '""' : `f(l,${pound})`;
      case TYPE.argument:
        return `a(v,${quote(element.value)})`;
      case TYPE.number:
        if (element.style) throw new Error(`${where}: a number argument with a style is not supported`);
        return `n(v,${quote(element.value)},l)`;
      case TYPE.plural: {
        const parameter = `p${String(depth)}`;
        const cases = Object.entries(element.options).map(
          ([key, option]) => `${quote(key)}:(${parameter})=>${elementsExpression(option.value, parameter, depth + 1, where)}`,
        );
        const ordinal = element.pluralType === 'ordinal';
        return `p(v,${quote(element.value)},l,${String(element.offset)},${String(ordinal)},{${cases.join(',')}})`;
      }
      case TYPE.select: {
        const cases = Object.entries(element.options).map(
          ([key, option]) => `${quote(key)}:()=>${elementsExpression(option.value, null, depth, where)}`,
        );
        return `s(v,${quote(element.value)},{${cases.join(',')}})`;
      }
      case TYPE.date:
      case TYPE.time:
      case TYPE.tag:
        throw new Error(`${where}: dates, times and tags are not supported in interface texts`);
      default: {
        const unexpected: never = element;
        throw new Error(`${where}: unexpected message element ${JSON.stringify(unexpected)}`);
      }
    }
  });
  return parts.length === 0 ? '""' : parts.join('+');
}

/**
 * The JavaScript expression of one compiled message: a string literal when the message has no
 * arguments, else a call of `m` (the helpers' `message`) with its source and function.
 */
export function compileMessage(source: string, where = 'message'): string {
  let elements: MessageFormatElement[];
  try {
    // As the tables were always formatted: tags are text, and every plural and select has "other".
    elements = parse(source, { ignoreTag: true, requiresOtherClause: true });
  } catch (error) {
    throw new Error(`${where} is not a valid ICU message: ${String(error)}`, { cause: error });
  }
  if (elements.every((element) => element.type === TYPE.literal)) return quote(elements.map((element) => element.value).join(''));
  return `m(${quote(source)},(v,l)=>${elementsExpression(elements, null, 0, where)})`;
}

function treeExpression(tree: SourceTree, where: string): string {
  const entries = Object.entries(tree).map(([key, value]) => {
    const path = `${where}.${key}`;
    return `${quote(key)}:${typeof value === 'string' ? compileMessage(value, path) : treeExpression(value, path)}`;
  });
  return `{\n${entries.join(',\n')}\n}`;
}

/** The module of a language's compiled tables, importing the helpers from `helpersModule`. */
export function compiledTextsModule(tables: SourceTree, language: string, helpersModule: string = HELPERS_MODULE): string {
  return [
    `import { message as m, argument as a, numberArgument as n, formatNumber as f, plural as p, select as s } from ${quote(helpersModule)};`,
    `export const texts = ${treeExpression(tables, language)};`,
    '',
  ].join('\n');
}

export function uiTextsPlugin(): Plugin {
  return {
    name: 'quarlent-ui-texts',
    resolveId(id) {
      return id.startsWith(UI_TEXTS_MODULE_PREFIX) ? `\0${id}` : null;
    },
    async load(id) {
      if (!id.startsWith(RESOLVED_PREFIX)) return null;
      const language = id.slice(RESOLVED_PREFIX.length);
      if (!(LANGUAGES as readonly string[]).includes(language)) throw new Error(`No interface texts for "${language}"`);
      const folder = join(TEXTS_FOLDER, language);
      // Read afresh each time, so that an edited table shows in the development server.
      const jiti = createJiti(import.meta.url, { moduleCache: false, fsCache: false });
      const tables = await jiti.import<Record<string, SourceTree>>(join(folder, 'index.ts'));
      const languageTables = tables[language];
      if (!languageTables) throw new Error(`${folder}/index.ts exports no "${language}" tables`);
      for (const file of readdirSync(folder)) this.addWatchFile(join(folder, file));
      return compiledTextsModule(languageTables, language);
    },
  };
}
