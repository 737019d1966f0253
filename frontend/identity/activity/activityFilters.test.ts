// The activity filters in the address: what is read, what is written back, and the local-day
// instants the server is asked with.
import { afterEach, describe, expect, it } from 'vitest';
import { activityFiltersQuery, activityRequestQuery, hasActivityFilters, localDayBoundary, parseActivityFilters } from './activityFilters';

const read = (query: string) => parseActivityFilters(new URLSearchParams(query));
const written = (query: string) => activityFiltersQuery(read(query)).toString();

describe('the filters in the address', () => {
  it.each([
    { name: 'nothing', query: '', expected: '' },
    {
      name: 'every filter, written back in key order',
      query: 'to=2025-03-03&from=2025-03-01&originKind=chat&projectId=0F8FAD5B-D9CB-469F-A165-70867728950E&category=data&action=project.created&actorType=agent&includeAgent=false&actorUserId=user_1-a',
      expected:
        'actorUserId=user_1-a&includeAgent=false&actorType=agent&action=project.created&category=data&projectId=0f8fad5b-d9cb-469f-a165-70867728950e&originKind=chat&from=2025-03-01&to=2025-03-03',
    },
    { name: 'an unknown actor type, a project id that is no UUID, a to without from', query: 'actorType=robot&projectId=abc&to=2025-01-01', expected: '' },
    { name: 'duplicate and unknown actions', query: 'action=project.created,project.created,unknown.thing', expected: 'action=project.created' },
    { name: 'actions keep their order', query: 'action=automation.applied,project.created', expected: 'action=automation.applied%2Cproject.created' },
    { name: 'a to before from', query: 'from=2025-03-10&to=2025-03-01', expected: 'from=2025-03-10' },
    { name: 'a date that does not exist', query: 'from=2025-02-30', expected: '' },
    { name: 'includeAgent other than "false"', query: 'includeAgent=no', expected: '' },
    { name: 'a user id with a slash', query: 'actorUserId=a/b', expected: '' },
    { name: 'a user id of 129 characters', query: `actorUserId=${'a'.repeat(129)}`, expected: '' },
    { name: 'an unknown category and origin', query: 'category=billing&originKind=email', expected: '' },
  ])('$name', ({ query, expected }) => {
    expect(written(query)).toBe(expected);
    expect(hasActivityFilters(read(query))).toBe(expected !== '');
    // What was written reads back to the same filters.
    expect(read(expected)).toEqual(read(query));
  });
});

describe('local day boundaries', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone;
  });

  it.each([
    { zone: 'UTC', day: '2025-03-01', start: '2025-03-01T00:00:00.000Z', end: '2025-03-01T23:59:59.999Z' },
    { zone: 'America/Bogota', day: '2025-03-01', start: '2025-03-01T05:00:00.000Z', end: '2025-03-02T04:59:59.999Z' },
    // The clocks go forward at 02:00 on 30 March: the day lasts 23 hours.
    { zone: 'Europe/Madrid', day: '2025-03-30', start: '2025-03-29T23:00:00.000Z', end: '2025-03-30T21:59:59.999Z' },
  ])('$day in $zone', ({ zone: timeZone, day, start, end }) => {
    process.env.TZ = timeZone;
    expect(localDayBoundary(day, 'start')).toBe(start);
    expect(localDayBoundary(day, 'end')).toBe(end);
  });

  it('asks the server for the local start of the first day and the local end of the last', () => {
    process.env.TZ = 'America/Bogota';
    const query = activityRequestQuery(read('action=project.created&from=2025-03-01&to=2025-03-03'));
    expect(Object.fromEntries(query)).toEqual({ action: 'project.created', from: '2025-03-01T05:00:00.000Z', to: '2025-03-04T04:59:59.999Z' });
  });
});
