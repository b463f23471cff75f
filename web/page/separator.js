// Learns a language's decimal separator away from the page's thread: the first use of the
// browser's number formats loads their data, which takes a slow phone a good while. The
// page sends its language and hears the separator.
'use strict';
onmessage = (event) => {
    let separator = '.';
    try {
        const decimal = new Intl.NumberFormat(String(event.data)).formatToParts(1.5)
            .find((part) => part.type === 'decimal');
        if (decimal)
            separator = decimal.value;
    } catch {
        // an unknown language: the point
    }
    postMessage(separator);
};
