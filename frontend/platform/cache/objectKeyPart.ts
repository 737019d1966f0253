// A resource key may depend on an object that has no name of its own (a client, a registry): the
// object gets a number the first time it is seen, the same one for as long as it lives.
const numbers = new WeakMap<object, number>();
let lastNumber = 0;

/** The object's number, for a part of a resource key. */
export function objectKeyPart(object: object): number {
  let number = numbers.get(object);
  if (number === undefined) {
    lastNumber += 1;
    number = lastNumber;
    numbers.set(object, number);
  }
  return number;
}
