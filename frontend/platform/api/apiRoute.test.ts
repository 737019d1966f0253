import { afterEach, describe, expect, it } from 'vitest';
import { API_BASE } from '../config/buildSettings';
import { InvalidRouteSegment, apiCredentialsMode, apiRoute, rebaseApiPath, setApiBase } from './apiRoute';

const BASE = 'https://app.quarlent.example/api';

afterEach(() => {
  setApiBase(API_BASE);
});

describe('apiRoute', () => {
  it.each([
    ['encodes separators and spaces inside a segment', ['projects', 'a b/c', 'apps'], `${BASE}/projects/a%20b%2Fc/apps`],
    ['encodes query and fragment marks and the percent sign', ['files', '?x=1#y%'], `${BASE}/files/%3Fx%3D1%23y%25`],
    ['accepts dots that are not the whole segment', ['a..b', '.hidden'], `${BASE}/a..b/.hidden`],
    ['encodes a non-ASCII letter as UTF-8', ['proyectos', 'año'], `${BASE}/proyectos/a%C3%B1o`],
    ['encodes a character outside the basic plane', ['😀'], `${BASE}/%F0%9F%98%80`],
  ])('%s', (_name, segments, expected) => {
    setApiBase(BASE);
    expect(apiRoute(...(segments as [string, ...string[]]))).toBe(expected);
  });

  it.each([
    ['empty', '', '[apiRoute] invalid route segment: ""'],
    ['a single dot', '.', '[apiRoute] invalid route segment: "."'],
    ['two dots', '..', '[apiRoute] invalid route segment: ".."'],
    ['only dots', '....', '[apiRoute] invalid route segment: "...."'],
    ['a tab', 'a\tb', '[apiRoute] invalid route segment: "a\\tb"'],
    ['a line break', 'a\nb', '[apiRoute] invalid route segment: "a\\nb"'],
    ['the character 127', 'a\u007fb', '[apiRoute] invalid route segment: "a\u007fb"'],
    ['a NUL', '\u0000', '[apiRoute] invalid route segment: "\\u0000"'],
    ['half of a surrogate pair, which cannot be encoded', 'a\ud800', '[apiRoute] invalid route segment: "a\\ud800"'],
  ])('refuses a segment that is %s, before anything is sent', (_name, segment, message) => {
    setApiBase(BASE);
    let thrown: unknown;
    try {
      apiRoute('projects', segment, 'apps');
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(InvalidRouteSegment);
    expect(thrown).toMatchObject({ name: 'InvalidRouteSegment', message });
  });

  it('builds "/api/..." paths and uses same-origin credentials without a base', () => {
    setApiBase('  ');
    expect(apiRoute('chats')).toBe('/api/chats');
    expect(apiCredentialsMode()).toBe('same-origin');
  });

  it('uses a base written with trailing slashes and white space without them, with credentials included', () => {
    setApiBase(' https://app.quarlent.example/api// ');
    expect(apiRoute('chats', 'c1')).toBe(`${BASE}/chats/c1`);
    expect(apiCredentialsMode()).toBe('include');
  });

  it('follows a base replaced at run time', () => {
    setApiBase('/__snapshot_api');
    expect(apiRoute('projects', 'p1')).toBe('/__snapshot_api/projects/p1');
  });
});

describe('rebaseApiPath', () => {
  it.each([
    ['a server path under /api/', '/api/files/1/download', `${BASE}/files/1/download`],
    ['a path that only starts like /api', '/apix/1', '/apix/1'],
    ['the bare /api', '/api', '/api'],
    ['an absolute URL', 'https://cdn.example/api/x', 'https://cdn.example/api/x'],
  ])('%s', (_name, path, expected) => {
    setApiBase(BASE);
    expect(rebaseApiPath(path)).toBe(expected);
  });

  it('leaves every path unchanged without a base', () => {
    setApiBase('');
    expect(rebaseApiPath('/api/files/1')).toBe('/api/files/1');
  });
});
