// Inference usage kept as hourly records: the organization's explorer (admins and owners only),
// bucketed by day over a month or by hour over a day, and each user's own last 365 days in the
// time zone the client names.
import type { FakeAuthService } from './auth';
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeUsageRecord {
  organizationId: string;
  /** The start of the hour, an ISO instant. */
  hour: string;
  userId: string;
  email: string;
  modelId: string;
  modelLabel: string;
  tokens: number;
  /** The length of the longest turn in the hour, in seconds. */
  taskSeconds?: number;
}

type UsageServer = FakeServer & { readonly auth: FakeAuthService };

const DAY_MS = 86_400_000;
const PERIOD = /^\d{4}-(0[1-9]|1[0-2])$/;
const DAY = /^\d{4}-\d{2}-\d{2}$/;

function totalsBy<Key extends string>(records: readonly FakeUsageRecord[], key: (record: FakeUsageRecord) => Key): Map<Key, number> {
  const totals = new Map<Key, number>();
  for (const record of records) totals.set(key(record), (totals.get(key(record)) ?? 0) + record.tokens);
  return totals;
}

/** The calendar day of an instant in a time zone, "YYYY-MM-DD". */
function dayIn(instant: Date, timeZone: string): string {
  return new Intl.DateTimeFormat('en-CA', { timeZone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(instant);
}

export class FakeInferenceUsage implements FakeServerArea {
  readonly records: FakeUsageRecord[] = [];
  /** The moment the personal statistics count back from (the real clock when null). */
  now: Date | null = null;

  add(...records: FakeUsageRecord[]): void {
    this.records.push(...records);
  }

  /** A year of hourly usage up to `end` for the members and models given, varying by hour and day. */
  seedYear(
    organizationId: string,
    members: readonly { userId: string; email: string }[],
    { end = new Date(), models = [{ modelId: 'northwind-large', modelLabel: 'Northwind Large' }, { modelId: 'northwind-small', modelLabel: 'Northwind Small' }] } = {},
  ): void {
    const last = Math.floor(end.getTime() / 3_600_000) * 3_600_000;
    for (let hour = last - 365 * 24 * 3_600_000; hour <= last; hour += 3_600_000) {
      const hourOfDay = new Date(hour).getUTCHours();
      if (hourOfDay < 7 || hourOfDay > 19) continue;
      members.forEach((member, memberIndex) => {
        const model = models[(hourOfDay + memberIndex) % models.length];
        if (model === undefined) return;
        const tokens = ((hour / 3_600_000) * 7919 + memberIndex * 104_729) % 40_000;
        this.records.push({ organizationId, hour: new Date(hour).toISOString(), ...member, ...model, tokens, taskSeconds: tokens % 900 });
      });
    }
  }

  install(server: UsageServer): void {
    server.route('GET', '/organizations/inference-usage', ({ session, url }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = session.activeOrganizationId;
      const role = organizationId === null ? '' : (server.auth.memberOf(organizationId, session.userId)?.role ?? '');
      if (organizationId === null || !role.split(',').some((part) => ['admin', 'owner'].includes(part.trim()))) {
        return apiError(403, 'ORGANIZATION_ADMIN_REQUIRED', 'Only organization admins can read usage');
      }
      const period = url.searchParams.get('period') ?? '';
      const day = url.searchParams.get('day');
      if (!PERIOD.test(period) || (day !== null && (!DAY.test(day) || !day.startsWith(period)))) return apiError(400, 'INVALID_REQUEST', 'Invalid period or day');
      const userId = url.searchParams.get('userId');
      const modelId = url.searchParams.get('modelId');
      const [year, month] = period.split('-').map(Number) as [number, number];
      const start = day === null ? Date.UTC(year, month - 1, 1) : Date.parse(`${day}T00:00:00.000Z`);
      const end = day === null ? Date.UTC(year, month, 1) : start + DAY_MS;
      const bucketMs = day === null ? DAY_MS : 3_600_000;
      const records = this.records.filter(
        (record) =>
          record.organizationId === organizationId &&
          Date.parse(record.hour) >= start &&
          Date.parse(record.hour) < end &&
          (userId === null || record.userId === userId) &&
          (modelId === null || record.modelId === modelId),
      );
      const byBucket = totalsBy(records, (record) => String(Math.floor((Date.parse(record.hour) - start) / bucketMs)));
      const series = [];
      for (let index = 0; start + index * bucketMs < end; index += 1) {
        series.push({ bucket: new Date(start + index * bucketMs).toISOString(), totalTokens: byBucket.get(String(index)) ?? 0 });
      }
      const emails = new Map(records.map((record) => [record.userId, record.email]));
      const labels = new Map(records.map((record) => [record.modelId, record.modelLabel]));
      const descending = (left: { totalTokens: number }, right: { totalTokens: number }) => right.totalTokens - left.totalTokens;
      return json({
        totalTokens: records.reduce((sum, record) => sum + record.tokens, 0),
        granularity: day === null ? 'day' : 'hour',
        series,
        byUser: [...totalsBy(records, (record) => record.userId)].map(([id, totalTokens]) => ({ userId: id, email: emails.get(id) ?? '', totalTokens })).sort(descending),
        byModel: [...totalsBy(records, (record) => record.modelId)].map(([id, totalTokens]) => ({ modelId: id, label: labels.get(id) ?? id, totalTokens })).sort(descending),
      });
    });

    server.route('GET', '/users/me/token-usage', ({ session, url }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      let timeZone = url.searchParams.get('timeZone') ?? 'UTC';
      try {
        dayIn(new Date(), timeZone);
      } catch {
        timeZone = 'UTC';
      }
      const endDate = dayIn(this.now ?? new Date(), timeZone);
      const endMs = Date.parse(`${endDate}T00:00:00.000Z`);
      const dates = Array.from({ length: 365 }, (_, index) => new Date(endMs - (364 - index) * DAY_MS).toISOString().slice(0, 10));
      const own = this.records.filter((record) => record.userId === session.userId);
      const byDate = totalsBy(own, (record) => dayIn(new Date(record.hour), timeZone));
      const days = dates.map((date) => ({ date, totalTokens: byDate.get(date) ?? 0 }));
      let longestStreak = 0;
      let streak = 0;
      for (const entry of days) {
        streak = entry.totalTokens > 0 ? streak + 1 : 0;
        longestStreak = Math.max(longestStreak, streak);
      }
      const tasks = own.map((record) => record.taskSeconds ?? 0);
      return json({
        timeZone,
        startDate: dates[0],
        endDate,
        lifetimeTokens: own.reduce((sum, record) => sum + record.tokens, 0),
        peakDailyTokens: Math.max(0, ...days.map((entry) => entry.totalTokens)),
        longestTaskSeconds: tasks.length === 0 ? null : Math.max(...tasks),
        longestStreak,
        currentStreak: streak,
        days,
      });
    });
  }
}
