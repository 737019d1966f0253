// Answers that land in the order their requests started, for requests that run side by side (a
// list's refreshes beside its loads): an answer lands only when its request started after the one
// whose answer landed last, and not before the last reset. A reset is a request that starts
// afresh (the page emptied and loading again): whatever was asked before it is out of date, even
// when the reset itself fails. Unlike a latest load, nothing is joined or aborted here: each
// request runs to its end, and only its landing is decided.

export interface AnswerTicket {
  /**
   * Whether the answer of this request lands now. It lands when the request started at or after
   * the floor and after the request whose answer landed last; it then becomes that request. A
   * request that fails never asks, so it holds nothing back and lets nothing through.
   */
  land: () => boolean;
}

export interface OrderedAnswers {
  /** A request starts; with `reset` it raises the floor to itself. */
  start: (options?: { reset?: boolean }) => AnswerTicket;
}

export function createOrderedAnswers(): OrderedAnswers {
  let started = 0;
  let landed = 0;
  let floor = 0;
  return {
    start: ({ reset = false } = {}) => {
      started += 1;
      const order = started;
      if (reset) floor = order;
      return {
        land: () => {
          if (order < floor || order <= landed) return false;
          landed = order;
          return true;
        },
      };
    },
  };
}
