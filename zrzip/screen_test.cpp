// Screen tests: the program under the headless console.
