import { describe, expect, it } from 'vitest';
import { WorkingRunAttach, type WorkingRunView } from './workingRunAttach';

const idle: WorkingRunView = { chatId: 'c1', workingRunId: null, recoveredRunId: null, sending: false, recovering: false };

describe('the attach to a run started elsewhere', () => {
  it.each<{ name: string; views: Partial<WorkingRunView>[]; attaches: boolean[] }>([
    { name: 'an idle view attaches to the working run once', views: [{ workingRunId: 'r1' }, { workingRunId: 'r1' }], attaches: [true, false] },
    { name: 'no working run, nothing to attach to', views: [{}], attaches: [false] },
    { name: 'a view without a chat does not attach', views: [{ chatId: null, workingRunId: 'r1' }], attaches: [false] },
    {
      name: 'a sending view waits, then attaches once it is idle',
      views: [{ workingRunId: 'r1', sending: true }, { workingRunId: 'r1' }],
      attaches: [false, true],
    },
    {
      name: 'a recovering view waits, then attaches once it is idle',
      views: [{ workingRunId: 'r1', recovering: true }, { workingRunId: 'r1' }],
      attaches: [false, true],
    },
    {
      name: 'the run the controller follows is not attached to again after it ends',
      views: [{ workingRunId: 'r1', recoveredRunId: 'r1' }, { workingRunId: 'r1' }],
      attaches: [false, false],
    },
    {
      name: 'a later run of the chat is attached to',
      views: [{ workingRunId: 'r1' }, {}, { workingRunId: 'r2' }],
      attaches: [true, false, true],
    },
    {
      name: 'the same run in another chat is asked for again',
      views: [{ workingRunId: 'r1' }, { chatId: 'c2', workingRunId: 'r1' }],
      attaches: [true, true],
    },
  ])('$name', ({ views, attaches }) => {
    const attach = new WorkingRunAttach();
    expect(views.map((view) => attach.shouldAttach({ ...idle, ...view }))).toEqual(attaches);
  });
});
